#pragma once

// QINV_ADDRESS_SANITIZER is defined in a build under AddressSanitizer, whose shadow memory and own
// allocator change what a process may take and what it takes.
#if defined(__SANITIZE_ADDRESS__)
#define QINV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QINV_ADDRESS_SANITIZER 1
#endif
#endif
