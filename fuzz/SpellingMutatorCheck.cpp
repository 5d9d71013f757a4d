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

#include "fuzz/InputFiles.h"
#include "fuzz/ParserView.h"
#include "fuzz/StructuralMutator.h"

namespace {

// The own elements under `node`, one a line: depth, name, the readers'
// attributes, the text.
void AppendView(const xmlNode* node, int depth, std::string& out) {
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (!vxfuzz::IsOwnElement(child)) continue;
        out.append(static_cast<std::size_t>(depth), ' ').append(vxfuzz::View(child->name));
        for (const char* name : {"Id", "versao", "nItem", "URI"})
            out.append(" ").append(name).append("=").append(vxfuzz::AttributeOf(child, name));
        out.append(" [").append(vxfuzz::Trimmed(vxfuzz::TextOf(child))).append("]\n");
        AppendView(child, depth + 1, out);
    }
}

std::string ViewOf(const vxfuzz::ParsedXml& parsed) {
    std::string view;
    AppendView(reinterpret_cast<const xmlNode*>(parsed.get()), 0, view);
    return view;
}

constexpr unsigned kChains = 40;
constexpr int kGenerations = 4;
constexpr std::size_t kMaxSize = 4u << 20;

// False (after saying why) when a result reads otherwise than the file.
bool CheckFile(const std::filesystem::path& path) {
    const std::string original = vxfuzz::FileBytes(path);
    const vxfuzz::ParsedXml parsed = vxfuzz::ParseXml(original);
    if (!parsed) return true;  // the mutator leaves what is not well-formed as it is
    const std::string expected = ViewOf(parsed);
    std::string data;
    for (unsigned chain = 1; chain <= kChains; ++chain) {
        data = original;
        for (int generation = 0; generation < kGenerations; ++generation) {
            const std::size_t size = data.size();
            data.resize(kMaxSize);
            data.resize(vxfuzz::MutateSpelling(reinterpret_cast<std::uint8_t*>(data.data()), size, kMaxSize,
                                               chain * 100 + static_cast<unsigned>(generation)));
            const vxfuzz::ParsedXml changed = vxfuzz::ParseXml(data);
            if (changed && ViewOf(changed) == expected) continue;
            std::fprintf(stderr, "%s, chain %u, generation %d: the mutator's file %s\n", path.c_str(), chain,
                         generation, changed ? "holds other values" : "is not well-formed");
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
