// A hint to the processor that memory at the address will be read soon, for loops that visit
// objects lying far apart; nothing where the compiler has no such hint.
#pragma once

inline void Prefetch(const void* address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    static_cast<void>(address);
#endif
}
