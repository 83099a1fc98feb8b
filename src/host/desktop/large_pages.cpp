#include "host/desktop/large_pages.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace Host {

namespace {

constexpr std::string_view Tunable = "glibc.malloc.hugetlb";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool HasOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool HasOwnAllocator = true;
#else
constexpr bool HasOwnAllocator = false;
#endif
#else
constexpr bool HasOwnAllocator = false;
#endif

std::string KernelChoice() {
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

// Only a kernel that gives large pages to the memory that asks for them needs the allocator to
// ask: one that gives them to all memory already does, and one that never does will not.
std::string LargePageTunables(const char* given, std::string_view kernelChoice) {
    const std::string_view told = given ? given : "";
    if (told.find(Tunable) != std::string_view::npos) return {};
    if (kernelChoice.find("[madvise]") == std::string_view::npos) return {};
    std::string tunables(told);
    if (!tunables.empty()) tunables += ':';
    return tunables.append(Tunable).append("=1");
}

void UseLargePages(char** argv) {
#if defined(__linux__) && defined(__GLIBC__)
    if (HasOwnAllocator) return;
    const std::string tunables = LargePageTunables(std::getenv("GLIBC_TUNABLES"), KernelChoice());
    if (tunables.empty() || setenv("GLIBC_TUNABLES", tunables.c_str(), 1) != 0) return;
    // By its own name, which the system shows the process by, not the link's.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) execv(program.c_str(), argv);
#else
    (void)argv;
#endif
}

} // namespace Host
