// Whether this build runs under AddressSanitizer, as GCC and clang each
// tell it: TAVO_ASAN for the preprocessor (the sanitizer's own headers),
// kAddressSanitized for code. Blocks of our own slabs, leak checks and
// figures of time or memory differ there.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define TAVO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVO_ASAN 1
#endif
#endif

#ifdef TAVO_ASAN
constexpr bool kAddressSanitized = true;
#else
constexpr bool kAddressSanitized = false;
#endif
