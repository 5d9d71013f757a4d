#pragma once
// Reed-Solomon error correction of the QR code: arithmetic in GF(256) with
// the primitive polynomial x^8 + x^4 + x^3 + x^2 + 1 (0x11D) and generator
// polynomials prod (x - a^i), i = 0 .. n - 1.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace qrcode::qr {

class TGenericGF {
public:
    // The field of the QR code (0x11D, generator base 0).
    static const TGenericGF& QrCodeField256();

    uint8_t Exp(int power) const { return exp_[power % 255]; }
    uint8_t Multiply(uint8_t a, uint8_t b) const;

private:
    explicit TGenericGF(int primitive);
    std::array<uint8_t, 256> exp_{};
    std::array<int, 256> log_{};
};

// Computes EC codewords, keeping every generator polynomial it has built.
class TReedSolomonEncoder {
public:
    // The `ecCount` EC codewords of `data`: the remainder of data(x) * x^n
    // divided by the generator polynomial of degree n.
    std::vector<uint8_t> Encode(const std::vector<uint8_t>& data, int ecCount);

private:
    // Coefficients of the monic generator, highest degree first, the leading
    // 1 left out (n coefficients).
    const std::vector<uint8_t>& Generator(int degree);
    std::map<int, std::vector<uint8_t>> generators_;
};

}  // namespace qrcode::qr
