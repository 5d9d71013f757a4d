// Checks the spellings targets' mutator (fuzz/StructuralMutator.h) against
// their parser (fuzz/ParserView.h): every file it writes is well-formed and
// holds, for the parser, what the file it started from held, so that what
// the targets report is the readers' fault and never the mutator's. Each
// well-formed file given (or each of a folder's) is changed in chains of
// generations, each result the next one's start, and every result compared
// with the start: the document's own elements, their texts and the
// attributes the readers read.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/InputFiles.h"
#include "fuzz/ParserView.h"
#include "fuzz/StructuralMutator.h"

namespace {

// The own elements under `node` (in `scope`), one a line: depth, name, the
// readers' attributes, the text; a field's elements are not its own.
void AppendView(const xmlNode* node, const vxfuzz::Scope& scope, int depth, std::string& out) {
    for (const xmlNode* child = node->children; child; child = child->next) {
        const std::optional<vxfuzz::Scope> inner = vxfuzz::Enter(scope, child);
        if (!inner) continue;
        out.append(static_cast<std::size_t>(depth), ' ').append(vxfuzz::View(child->name));
        for (const char* name : {"Id", "versao", "nItem", "URI"})
            out.append(" ").append(name).append("=").append(vxfuzz::AttributeOf(child, name));
        out.append(" [").append(vxfuzz::Trimmed(vxfuzz::TextOf(child))).append("]\n");
        if (!vxfuzz::IsField(child)) AppendView(child, *inner, depth + 1, out);
    }
}

// The view of each document of the bytes, in order; empty when they are not
// well-formed documents.
std::vector<std::string> ViewsOf(std::string_view bytes) {
    std::vector<std::string> views;
    for (const vxfuzz::ParsedXml& parsed : vxfuzz::ParseDocuments(bytes))
        AppendView(reinterpret_cast<const xmlNode*>(parsed.get()), vxfuzz::Scope{}, 0, views.emplace_back());
    return views;
}

// Whether the documents `changed` are those of `expected`, once or more
// times over (the mutator joins a file's documents once more after them).
bool SameDocuments(const std::vector<std::string>& changed, const std::vector<std::string>& expected) {
    if (changed.empty() || changed.size() % expected.size() != 0) return false;
    for (std::size_t i = 0; i < changed.size(); ++i)
        if (changed[i] != expected[i % expected.size()]) return false;
    return true;
}

constexpr unsigned kChains = 40;
constexpr int kGenerations = 4;
constexpr std::size_t kMaxSize = 4u << 20;

// False (after saying why) when a result reads otherwise than the file.
bool CheckFile(const std::filesystem::path& path) {
    const std::string original = vxfuzz::FileBytes(path);
    const std::vector<std::string> expected = ViewsOf(original);
    if (expected.empty()) return true;  // the mutator leaves what is not well-formed as it is
    std::string data;
    for (unsigned chain = 1; chain <= kChains; ++chain) {
        data = original;
        for (int generation = 0; generation < kGenerations; ++generation) {
            const std::size_t size = data.size();
            data.resize(kMaxSize);
            data.resize(vxfuzz::MutateSpelling(reinterpret_cast<std::uint8_t*>(data.data()), size, kMaxSize,
                                               chain * 100 + static_cast<unsigned>(generation)));
            const std::vector<std::string> changed = ViewsOf(data);
            if (SameDocuments(changed, expected)) continue;
            std::fprintf(stderr, "%s, chain %u, generation %d: the mutator's file %s\n", path.c_str(), chain,
                         generation, !changed.empty() ? "holds other values" : "is not well-formed");
            std::fwrite(data.data(), 1, data.size(), stderr);
            std::fputc('\n', stderr);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The shared samples' folder may be missing: it is then skipped.
    const auto inputs = vxfuzz::InputFiles(argc, argv, {.recursive = true, .missingFails = false});
    bool good = true;
    for (const std::filesystem::path& input : *inputs) good &= CheckFile(input);
    std::fprintf(stderr, "%zu files changed %u times in %d generations\n", inputs->size(), kChains, kGenerations);
    return good ? 0 : 1;
}
