#pragma once
// The penalty of a candidate QR symbol, by which the encoder picks its mask.
// Every rule scores the whole symbol, function patterns included.
#include "qrcode/QrCodeMatrix.h"

namespace qrcode::qr::TMaskUtil {

// Runs of one colour in rows and columns: 3 for a run of 5, 1 more for each
// further module of the run.
int PenaltyRule1(const TByteMatrix& m);
// Every 2 x 2 block of one colour (overlapping blocks each count): 3.
int PenaltyRule2(const TByteMatrix& m);
// Each dark-light-dark-dark-dark-light-dark in a row or column followed by
// four light modules inside the symbol, or else preceded by them: 40.
int PenaltyRule3(const TByteMatrix& m);
// 10 for every full 5 % by which the share of dark modules differs from 50 %.
int PenaltyRule4(const TByteMatrix& m);

int Penalty(const TByteMatrix& m);

}  // namespace qrcode::qr::TMaskUtil
