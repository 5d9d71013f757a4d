#pragma once
// Compiled-in resources: blocks of raw data that a library carries inside the
// program and registers under a name (for instance a default service-address
// book), looked up by that name without regard to letter case.
#include <string_view>

namespace rtl {

// Makes `data` known under `name`; a later registration of the same name
// replaces it. The data must live as long as the program (a static array).
void RegisterResource(std::string_view name, std::string_view data);
// True when a resource of that name is registered.
bool ResourceExists(std::string_view name);
// The data of the resource; EResNotFound when none has that name.
std::string_view FindResource(std::string_view name);

}  // namespace rtl
