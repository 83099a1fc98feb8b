// The game's memory on the kernel's large pages.
#pragma once

#include <string>
#include <string_view>

namespace Host {

// A frame of the window goes over several megabytes of the game's memory after the rest between
// two frames, when little of it is cached; on pages of 2 MB rather than 4 KB, far fewer of those
// reads wait for the page tables too (a complete inn's frame, headless with the window's rest
// after each, 12% less processor time). Where the kernel gives large pages only to memory that
// asks for them, the C library's allocator asks for them once it is told so at the program's
// start: the program then starts itself again, the same, with that told. A program already told,
// one built with the sanitizers (whose allocator is their own), or one that cannot start itself
// again goes on as it is. Call it first thing in `main`.
void UseLargePages(char** argv);

// What the C library's allocator is to be told, given what it is told now (GLIBC_TUNABLES) and the
// kernel's choice of where large pages go (/sys/kernel/mm/transparent_hugepage/enabled); empty when
// nothing is to change.
std::string LargePageTunables(const char* given, std::string_view kernelChoice);

} // namespace Host
