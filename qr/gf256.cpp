/*
 * Holds the QR field, primitive 285, built at compile time and shared.
 */
#include "qr/gf256.h"

namespace tuvexa::qr {

namespace {
constexpr GF256 kQrField(285);
}  // namespace

const GF256& QrGf256Field() { return kQrField; }

}  // namespace tuvexa::qr
