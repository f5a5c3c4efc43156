# One target carries every compile rule; the helpers below apply it, so no
# library or test can be built under rules of its own.
add_library(qinv_rules INTERFACE)
target_compile_options(qinv_rules INTERFACE -Wall -Wextra -Wpedantic $<$<BOOL:${QINV_WERROR}>:-Werror>)
target_compile_definitions(qinv_rules INTERFACE
    QT_NO_CAST_TO_ASCII
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_FOREACH
    QT_USE_QSTRINGBUILDER)
target_include_directories(qinv_rules INTERFACE ${PROJECT_SOURCE_DIR}/src)
# A program records only the shared libraries it calls into, so starting it loads no others.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    target_link_options(qinv_rules INTERFACE LINKER:--as-needed)
endif()

# A local run under the sanitizers: any undefined behaviour ends the program at once, so a test
# that meets it fails instead of printing a line nobody reads.
if(QINV_SANITIZE)
    set(QINV_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(qinv_rules INTERFACE ${QINV_SANITIZERS})
    target_link_options(qinv_rules INTERFACE ${QINV_SANITIZERS})
    # The leak check does not follow glibc's __tls_get_addr: the sanitizers of this compiler take the block
    # of thread-local data of a library loaded later (the print plugins') for one of glibc 2.19 whenever the
    # heap puts it 16 bytes past a page, read a size from before it and fault while the leaks are sought.
    # The blocks stay reachable from each thread's own data, which the check reads all the same.
    set(QINV_SANITIZER_ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0"
        "UBSAN_OPTIONS=print_stacktrace=1")
endif()

# Everything a fuzz target links is compiled for libFuzzer's coverage, so that it learns what reaches new code.
if(QINV_FUZZ)
    target_compile_options(qinv_rules INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Two precompiled headers, each built once and reused: one for the libraries
# that must stay free of widgets (db, ini, sheet, ...) and one for the rest.
add_library(qinv_pch_core STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(qinv_pch_core PUBLIC qinv_rules Qt6::Core)
target_precompile_headers(qinv_pch_core PUBLIC
    <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant> <QtCore/QDateTime>
    <vector> <memory> <optional> <stdexcept>)

add_library(qinv_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(qinv_pch PUBLIC qinv_rules Qt6::Core Qt6::Gui Qt6::Widgets)
target_precompile_headers(qinv_pch PUBLIC
    <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant> <QtCore/QDateTime>
    <QtCore/QPointer> <QtCore/QObject> <QtWidgets/QWidget> <vector> <memory> <optional> <stdexcept>)

# The test programs' own, with the printers that show Qt's values in a failed comparison, so that every test
# program has them whatever it includes.
add_library(qinv_pch_test STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(qinv_pch_test PUBLIC qinv_rules Qt6::Core Qt6::Gui Qt6::Widgets GTest::gtest)
target_include_directories(qinv_pch_test PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_precompile_headers(qinv_pch_test PUBLIC
    <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant> <QtCore/QDateTime>
    <QtCore/QPointer> <QtCore/QObject> <QtWidgets/QWidget> <vector> <memory> <optional> <stdexcept>
    <support/Printers.h>)

# A cold build spends most of its time parsing the same Qt headers again for every file: the
# libraries and test programs compile their files in batches, one translation unit a batch.
# QINV_UNITY=OFF compiles file by file, which rebuilds less after a one-file change.
# The batches are written here rather than by CMake's UNITY_BUILD, whose batch files include
# their sources by absolute path: ours name them from the checkout's root, so a clone in another
# folder writes the same batches and ccache serves it what the first clone compiled.
function(qinv_unity target)
    if(NOT QINV_UNITY)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(batch_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches)
    set(files "")
    foreach(source IN LISTS sources)
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
        if(path MATCHES "\\.(cpp|cc|cxx)$")
            list(APPEND files ${path})
        endif()
    endforeach()
    list(LENGTH files count)
    set(first 0)
    set(number 0)
    set(batches "")
    set(batched "")
    # A last batch of one file would gain nothing: it stays a file of its own.
    while(count GREATER first)
        math(EXPR rest "${count} - ${first}")
        if(rest EQUAL 1)
            break()
        endif()
        if(rest GREATER QINV_UNITY_BATCH)
            set(rest ${QINV_UNITY_BATCH})
        endif()
        list(SUBLIST files ${first} ${rest} members)
        set(text "// Compiled as one translation unit; written by qinv_unity.\n")
        foreach(member IN LISTS members)
            file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${member})
            string(APPEND text "#include \"${relative}\"\n")
        endforeach()
        # Rewritten only when its list changes, so a new configure rebuilds nothing.
        set(batch ${batch_dir}/batch_${number}.cpp)
        file(CONFIGURE OUTPUT ${batch} CONTENT "${text}" @ONLY)
        list(APPEND batches ${batch})
        list(APPEND batched ${members})
        math(EXPR first "${first} + ${rest}")
        math(EXPR number "${number} + 1")
    endwhile()
    if(batches)
        # The batches include from the root; no other include starts with one of its folders.
        target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
        # The sources stay in the target, for the editors and for AUTOMOC's scan of the
        # files that include their own .moc, but are compiled only through their batch.
        set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
        target_sources(${target} PRIVATE ${batches})
    endif()
    # A batch includes its files, so GCC takes a type of a file's anonymous namespace for one of
    # a header and warns at every class that holds it.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()

# qinv_add_library(name [CORE] sources...): CORE marks a library without widgets.
function(qinv_add_library name)
    cmake_parse_arguments(ARG "CORE" "" "" ${ARGN})
    add_library(${name} STATIC ${ARG_UNPARSED_ARGUMENTS})
    qinv_unity(${name})
    if(ARG_CORE)
        target_link_libraries(${name} PUBLIC qinv_rules Qt6::Core)
        target_precompile_headers(${name} REUSE_FROM qinv_pch_core)
    else()
        target_link_libraries(${name} PUBLIC qinv_rules Qt6::Core Qt6::Gui Qt6::Widgets)
        target_precompile_headers(${name} REUSE_FROM qinv_pch)
    endif()
endfunction()

# Qt's test library would define the test's source and build folders by absolute path on every
# command line of the tests, which no other clone shares with ccache; the tests find their
# folder from the program's instead (tests/support/TestPaths.h).
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)

# How long one test program, or one part of it, may run before ctest stops it. The sanitizers make the
# same work two to eight times slower (a batch of 1,500 printed documents the most, 2 min 30 s and more on
# two busy processors): their build is given three times as long.
if(QINV_SANITIZE)
    set(QINV_TEST_TIMEOUT 900)
else()
    set(QINV_TEST_TIMEOUT 300)
endif()

# One part of a test program for ctest: the tests `filter` selects (all where empty), and of those every
# `shards`-th from the `shard`-th on (GoogleTest's sharding).
function(qinv_add_test_part test program filter shard shards cost)
    set(environment QT_QPA_PLATFORM=offscreen ${QINV_SANITIZER_ENVIRONMENT})
    if(filter)
        list(APPEND environment GTEST_FILTER=${filter})
    endif()
    if(shards GREATER 1)
        math(EXPR index "${shard} - 1")
        list(APPEND environment GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${index})
    endif()
    add_test(NAME ${test} COMMAND ${program})
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${QINV_TEST_TIMEOUT} COST ${cost})
endfunction()

# qinv_add_test(name [SHARDS n] [APART word m [word m ...]] [COST seconds] sources...): a test executable
# registered with ctest; it runs headless. A long program is registered as parts that ctest runs side by side;
# every test runs in exactly one part, a test added later included. SHARDS n makes name/1 ... name/n, each with
# every n-th test. APART word m first takes the tests whose name holds the word (their suite's, their own or their
# case's) into m parts of their own, name/word/1 ... name/word/m, so that the few heavy tests are spread over those
# parts whatever tests are added among the others; of several words, a test whose name holds more than one goes
# with the first of them. COST gives the seconds the program takes on two processors, for a first run of ctest to
# start the longest first; later runs order the tests by the times ctest has kept.
function(qinv_add_test name)
    cmake_parse_arguments(ARG "" "SHARDS;COST" "APART" ${ARGN})
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    qinv_unity(${name})
    target_link_libraries(${name} PRIVATE qinv_rules qinv_test_support)
    file(RELATIVE_PATH source_dir ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${name} PRIVATE QINV_TEST_SOURCE_DIR="${source_dir}")
    target_precompile_headers(${name} REUSE_FROM qinv_pch_test)

    if(NOT ARG_SHARDS)
        set(ARG_SHARDS 1)
    endif()
    if(NOT ARG_COST)
        set(ARG_COST 0)
    endif()
    if(NOT ARG_APART)
        if(ARG_SHARDS EQUAL 1)
            qinv_add_test_part(${name} ${name} "" 1 1 ${ARG_COST})
            return()
        endif()
        math(EXPR cost "${ARG_COST} / ${ARG_SHARDS}")
        foreach(shard RANGE 1 ${ARG_SHARDS})
            qinv_add_test_part(${name}/${shard} ${name} "" ${shard} ${ARG_SHARDS} ${cost})
        endforeach()
        return()
    endif()
    list(LENGTH ARG_APART apart_arguments)
    math(EXPR odd "${apart_arguments} % 2")
    if(apart_arguments EQUAL 0 OR odd)
        message(FATAL_ERROR "qinv_add_test(${name}): APART takes words, each with a number of parts, before the sources")
    endif()
    set(parts ${ARG_SHARDS})
    math(EXPR last "${apart_arguments} - 1")
    foreach(index RANGE 1 ${last} 2)
        list(GET ARG_APART ${index} apart)
        math(EXPR parts "${parts} + ${apart}")
    endforeach()
    math(EXPR cost "${ARG_COST} / ${parts}")
    # The words taken so far, as the negative half of a filter: a test goes with the first word its name holds.
    set(taken "")
    foreach(index RANGE 0 ${last} 2)
        list(GET ARG_APART ${index} word)
        math(EXPR next "${index} + 1")
        list(GET ARG_APART ${next} apart)
        if(taken)
            set(filter "*${word}*-${taken}")
        else()
            set(filter "*${word}*")
        endif()
        foreach(shard RANGE 1 ${apart})
            qinv_add_test_part(${name}/${word}/${shard} ${name} "${filter}" ${shard} ${apart} ${cost})
        endforeach()
        if(taken)
            string(APPEND taken ":*${word}*")
        else()
            set(taken "*${word}*")
        endif()
    endforeach()
    foreach(shard RANGE 1 ${ARG_SHARDS})
        qinv_add_test_part(${name}/${shard} ${name} "-${taken}" ${shard} ${ARG_SHARDS} ${cost})
    endforeach()
endfunction()

# qinv_lazy_library(target PREFIX library): for a library `target` opens only when first used
# (platform/sys/LazyLibrary.h), the name and version its file is loaded by at run time, read from the
# SONAME of the library found at build time, as PREFIX_NAME and PREFIX_VERSION ("curl", "4").
function(qinv_lazy_library target prefix library)
    if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
        # Elsewhere the library goes by its plain name (libcurl.dll, libzip.dll).
        target_compile_definitions(${target} PRIVATE ${prefix}_NAME="lib${library}" ${prefix}_VERSION="")
        return()
    endif()
    find_library(QINV_LAZY_${prefix} NAMES ${library} REQUIRED)
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${QINV_LAZY_${prefix}} OUTPUT_VARIABLE dump ERROR_QUIET)
    if(NOT dump MATCHES "SONAME +lib([^\n ]+)\\.so\\.([^\n ]+)")
        message(FATAL_ERROR "No SONAME found in ${QINV_LAZY_${prefix}}")
    endif()
    target_compile_definitions(${target} PRIVATE ${prefix}_NAME="${CMAKE_MATCH_1}" ${prefix}_VERSION="${CMAKE_MATCH_2}")
endfunction()
