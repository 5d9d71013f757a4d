/*
 * Builds the exponent and logarithm tables of GF(256) once, multiplies through them, and gets the
 * error-correction codewords of a block by dividing its data by a generator polynomial. Encode
 * asks Generator for the polynomial of degree ecCount. Generator builds it on first request and
 * keeps it in the encoder's map. It returns a reference into that map, which stays valid because
 * std::map never moves its nodes.
 */
#include "qrcode/QrCodeReedSolomon.h"

#include "qrcode/QrCodeError.h"

namespace qrcode::qr {

TGenericGF::TGenericGF(int primitive) {
    int x = 1;
    // Doubling x and reducing by the primitive polynomial whenever bit 8 is set walks through the
    // 255 nonzero elements, each once, so log_ inverts exp_ on 1..255.
    for (int i = 0; i < 255; ++i) {
        exp_[i] = static_cast<uint8_t>(x);
        log_[x] = i;
        x <<= 1;
        if (x & 0x100) x ^= primitive;
    }
    exp_[255] = exp_[0];
}

const TGenericGF& TGenericGF::QrCodeField256() {
    // A function-local static, so the tables are built on the first call only and shared by every
    // caller.
    static const TGenericGF field(0x11D);
    return field;
}

uint8_t TGenericGF::Multiply(uint8_t a, uint8_t b) const {
    if (a == 0 || b == 0) return 0;
    // The sum of two logs is at most 508, so mod 255 brings it back into the table. Example: 2·2
    // gives logs 1+1=2, and exp_[2]=4.
    return exp_[(log_[a] + log_[b]) % 255];
}

const std::vector<uint8_t>& TReedSolomonEncoder::Generator(int degree) {
    auto found = generators_.find(degree);
    if (found != generators_.end()) return found->second;
    const TGenericGF& gf = TGenericGF::QrCodeField256();
    // Full coefficients, highest degree first, starting from the constant 1;
    // multiply by (x - a^i), which in GF(2^8) is (x + a^i).
    std::vector<uint8_t> poly{1};
    // Example, degree 2: {1}, then times (x+1) gives {1,1}, then times (x+2) gives {1, 1^2, 2} =
    // {1,3,2}. The leading 1 is then dropped, leaving {3,2}.
    for (int i = 0; i < degree; ++i) {
        std::vector<uint8_t> next(poly.size() + 1, 0);
        const uint8_t root = gf.Exp(i);
        for (size_t k = 0; k < poly.size(); ++k) {
            next[k] ^= poly[k];
            next[k + 1] ^= gf.Multiply(poly[k], root);
        }
        poly = std::move(next);
    }
    // The monic leading 1 is implicit in Encode's division, so only the n lower coefficients are
    // kept.
    poly.erase(poly.begin());
    return generators_.emplace(degree, std::move(poly)).first->second;
}

std::vector<uint8_t> TReedSolomonEncoder::Encode(const std::vector<uint8_t>& data, int ecCount) {
    if (ecCount <= 0 || data.empty())
        throw EQRCodeError("Falha interna do QR Code: bloco de correção de erros vazio.");
    const TGenericGF& gf = TGenericGF::QrCodeField256();
    const std::vector<uint8_t>& gen = Generator(ecCount);
    // Long division, keeping only the running remainder.
    std::vector<uint8_t> rem(ecCount, 0);
    for (uint8_t d : data) {
        // The leading remainder coefficient plus the next data byte is the quotient term. Shifting
        // left drops the x^n term, which that factor cancels.
        const uint8_t factor = d ^ rem[0];
        rem.erase(rem.begin());
        rem.push_back(0);
        for (int k = 0; k < ecCount; ++k) rem[k] ^= gf.Multiply(gen[k], factor);
    }
    return rem;
}

}  // namespace qrcode::qr
