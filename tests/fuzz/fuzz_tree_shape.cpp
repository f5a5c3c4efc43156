#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tst_tree_shape_property.h"

// libFuzzer's entry: any bytes as a part read whole. The check must never count less than the tree's parser
// builds of them; where it does, the input is kept as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray part = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::string missed = treeshape::unsoundness(part);
    if (!missed.empty()) {
        std::fprintf(stderr, "the check counted less than the parser built: %s\n", missed.c_str());
        std::abort();
    }
    return 0;
}
