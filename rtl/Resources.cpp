#include "rtl/Resources.h"

#include <mutex>
#include <string>
#include <vector>

#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

namespace rtl {
namespace {

struct Resource {
    std::string name;
    std::string_view data;
};

struct Registry {
    std::mutex mutex;
    std::vector<Resource> resources;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

const Resource* Find(const Registry& registry, std::string_view name) {
    for (const Resource& r : registry.resources)
        if (SameText(r.name, name)) return &r;
    return nullptr;
}

}  // namespace

void RegisterResource(std::string_view name, std::string_view data) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (Resource& r : registry.resources)
        if (SameText(r.name, name)) {
            r.data = data;
            return;
        }
    registry.resources.push_back({std::string(name), data});
}

bool ResourceExists(std::string_view name) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return Find(registry, name) != nullptr;
}

std::string_view FindResource(std::string_view name) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (const Resource* r = Find(registry, name)) return r->data;
    throw EResNotFound("Recurso " + std::string(name) + " não encontrado");
}

}  // namespace rtl
