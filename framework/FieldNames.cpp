#include "framework/FieldNames.h"

#include <algorithm>
#include <cstring>

#include "framework/TagNameBytes.h"
#include "rtl/Exceptions.h"

namespace framework {

namespace {

using namespace tag_bytes;

std::size_t Hash(std::uint64_t word0, std::uint64_t word1, std::size_t size) {
    std::uint64_t h = word0 * 0x9E3779B97F4A7C15ull ^ word1 * 0xC2B2AE3D27D4EB4Full ^ size;
    h ^= h >> 29;
    return static_cast<std::size_t>(h ^ (h >> 17));
}

bool SameNoCase(const char* a, const char* b, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

// The first sixteen bytes of the `size` bytes at `name`, zero-padded, in
// upper case; `room`: how many bytes at `name` may be read.
[[gnu::always_inline]] inline void HeadOf(const char* name, std::size_t size, std::size_t room, std::uint64_t& word0,
                                          std::uint64_t& word1) {
    if (room >= 16) {
        word0 = Low(Word(name), size);
        word1 = size > 8 ? Low(Word(name + 8), size - 8) : 0;
    } else {
        char bytes[16] = {};
        std::memcpy(bytes, name, std::min<std::size_t>(size, 16));
        word0 = Word(bytes);
        word1 = Word(bytes + 8);
    }
    word0 = AsciiUpperWord(word0);
    word1 = AsciiUpperWord(word1);
}

// Whether the `size` bytes at `a` and at `b` are the same, `b` lying before
// `a` and `end` ending the text that holds both.
bool SameBytes(const char* a, const char* b, std::size_t size, const char* end) {
    if (size <= 16 && a + 16 <= end)
        return Low(Word(a), size) == Low(Word(b), size) &&
               (size <= 8 || Low(Word(a + 8), size - 8) == Low(Word(b + 8), size - 8));
    return std::memcmp(a, b, size) == 0;
}

}  // namespace

TFieldNames::TFieldNames(const std::vector<std::string_view>& names) {
    if (names.size() > kMost) throw rtl::Exception("Campos demais numa tabela de campos.");
    std::size_t slots = 16;
    while (slots < names.size() * 4) slots *= 2;
    slots_.resize(slots);
    for (const std::string_view name : names) {
        if (name.empty() || name[0] == '/' || static_cast<unsigned char>(name.front()) <= ' ' ||
            static_cast<unsigned char>(name.back()) <= ' ')
            plain_ = false;
        for (const char c : name)
            if (EndsName(c)) plain_ = false;
        std::uint64_t word0, word1;
        HeadOf(name.data(), name.size(), name.size(), word0, word1);
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = Hash(word0, word1, name.size()) & mask;
        for (;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.key == kNone) {
                slot = Slot{word0, word1, static_cast<std::uint32_t>(name.size()), static_cast<std::uint32_t>(keys_++),
                            name};
                break;
            }
            if (slot.word0 == word0 && slot.word1 == word1 && slot.size == name.size() &&
                SameNoCase(slot.spelling.data(), name.data(), name.size()))
                break;
        }
        names_.push_back(Entry{name, slots_[i].key});
    }
}

[[gnu::always_inline]] inline std::uint32_t TFieldNames::KeyOf(const char* name, std::size_t size,
                                                                std::size_t room) const {
    std::uint64_t word0, word1;
    HeadOf(name, size, room, word0, word1);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash(word0, word1, size) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.key == kNone) return kNone;
        if (slot.word0 == word0 && slot.word1 == word1 && slot.size == size &&
            (size <= 16 || SameNoCase(slot.spelling.data() + 16, name + 16, size - 16)))
            return slot.key;
    }
}

void TFieldNames::Find(std::string_view text, std::size_t begin, std::size_t end, std::uint32_t* openings,
                       std::uint32_t* closings) const {
    std::fill(openings, openings + keys_, kNone);
    std::fill(closings, closings + keys_, kNone);
    const char* const base = text.data();
    const std::size_t size = text.size();
    // The start tag met last and its key: its end tag, which most often
    // follows its value, is known without a look-up.
    const char* lastName = nullptr;
    std::size_t lastSize = 0;
    std::uint32_t lastKey = kNone;
    std::size_t p = begin;
    while (p < end) {
        while (p < end && base[p] != '<') ++p;
        if (p >= end) break;
        // The name runs to the first character that ends a name, also past
        // the group (a tag that does not end inside it does not count).
        std::size_t q = size;
#if defined(__SSE2__)
        if (p + 17 <= size) {
            if (const unsigned mask = NameEnds(base + p + 1)) q = p + 1 + static_cast<std::size_t>(__builtin_ctz(mask));
        }
#endif
        if (q == size) {
            q = p + 1;
            while (q < size && !EndsName(base[q])) ++q;
        }
        if (q >= end) break;  // no tag ends inside the group after p
        if (base[q] != '>') {
            p = q;  // '<': the next piece begins there; a blank or ':' ends a tag that is no field's
            continue;
        }
        const bool closing = base[p + 1] == '/';
        const char* const name = base + p + 1 + (closing ? 1 : 0);
        const std::size_t nameSize = static_cast<std::size_t>(base + q - name);
        if (nameSize > 0) {
            std::uint32_t key;
            if (closing && nameSize == lastSize && SameBytes(name, lastName, nameSize, base + size)) {
                key = lastKey;
            } else {
                key = KeyOf(name, nameSize, static_cast<std::size_t>(base + size - name));
                if (!closing) {
                    lastName = name;
                    lastSize = nameSize;
                    lastKey = key;
                }
            }
            if (key != kNone) {
                std::uint32_t& first = closing ? closings[key] : openings[key];
                if (first == kNone) first = static_cast<std::uint32_t>(p - begin);
            }
        }
        p = q + 1;
    }
}

}  // namespace framework
