/*
 * Scores a finished matrix under four rules, and Penalty adds them up. The run and finder-pattern
 * rules read lines through At, so one routine serves both rows and columns.
 */
#include "qrcode/QrCodeMask.h"

#include <cstdlib>

namespace qrcode::qr::TMaskUtil {

namespace {

// The module at position k of line `line`, read across rows or down columns.
inline uint8_t At(const TByteMatrix& m, bool columns, int line, int k) {
    // When reading columns, k is the row and line is the column.
    return columns ? m.Get(k, line) : m.Get(line, k);
}

int RunPenalty(const TByteMatrix& m, bool columns) {
    const int size = m.Size();
    int penalty = 0;
    for (int line = 0; line < size; ++line) {
        int run = 0;
        // Unset never equals a placed module, so the first module of each line starts a run of 1.
        uint8_t previous = TByteMatrix::Unset;
        for (int k = 0; k < size; ++k) {
            const uint8_t cell = At(m, columns, line, k);
            run = cell == previous ? run + 1 : 1;
            previous = cell;
            // A run of 5 adds 3 and each further module adds 1, e.g. a run of 7 scores 3 + 1 + 1 =
            // 5.
            if (run == 5) penalty += 3;
            else if (run > 5) penalty += 1;
        }
    }
    return penalty;
}

bool LightRange(const TByteMatrix& m, bool columns, int line, int from, int to) {
    // A range outside the symbol counts as not light, so a pattern at an edge can score only
    // through its other side.
    if (from < 0 || to > m.Size()) return false;  // the four modules must lie inside
    for (int k = from; k < to; ++k)
        if (At(m, columns, line, k) == 1) return false;
    return true;
}

int FinderLikePenalty(const TByteMatrix& m, bool columns) {
    static constexpr uint8_t kPattern[7] = {1, 0, 1, 1, 1, 0, 1};
    const int size = m.Size();
    int count = 0;
    for (int line = 0; line < size; ++line)
        for (int k = 0; k + 7 <= size; ++k) {
            bool match = true;
            for (int p = 0; p < 7 && match; ++p) match = At(m, columns, line, k + p) == kPattern[p];
            // A pattern with light modules on both sides still counts once.
            if (match && (LightRange(m, columns, line, k + 7, k + 11) ||
                          LightRange(m, columns, line, k - 4, k)))
                ++count;
        }
    return 40 * count;
}

}  // namespace

int PenaltyRule1(const TByteMatrix& m) { return RunPenalty(m, false) + RunPenalty(m, true); }

int PenaltyRule2(const TByteMatrix& m) {
    int penalty = 0;
    for (int r = 0; r + 1 < m.Size(); ++r)
        for (int c = 0; c + 1 < m.Size(); ++c) {
            const uint8_t v = m.Get(r, c);
            if (v == m.Get(r, c + 1) && v == m.Get(r + 1, c) && v == m.Get(r + 1, c + 1)) penalty += 3;
        }
    return penalty;
}

int PenaltyRule3(const TByteMatrix& m) { return FinderLikePenalty(m, false) + FinderLikePenalty(m, true); }

int PenaltyRule4(const TByteMatrix& m) {
    const int total = m.Size() * m.Size();
    int dark = 0;
    for (int r = 0; r < m.Size(); ++r)
        for (int c = 0; c < m.Size(); ++c) dark += m.Get(r, c) == 1;
    // floor(|100 dark / total - 50| / 5) in whole numbers
    return 10 * (std::abs(2 * dark - total) * 10 / total);
}

int Penalty(const TByteMatrix& m) {
    return PenaltyRule1(m) + PenaltyRule2(m) + PenaltyRule3(m) + PenaltyRule4(m);
}

}  // namespace qrcode::qr::TMaskUtil
