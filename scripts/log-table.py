#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# Prints the table of src/base/PortableLog.h: for each of the 128 cells of
# m in [0x1.6ap-1, 0x1.6ap0) that the top seven bits of x's significand
# (less the offset's) pick, a reciprocal 1/c of ten significant bits near
# the cell's middle and -ln(1/c) as a leading part that is a whole multiple
# of 2^-43 and the rest rounded to a double. The two cells either side of 1
# take 1/c = 1, so that near 1 the remainder is x - 1 itself.
import struct
from decimal import Decimal, getcontext

getcontext().prec = 60

OFFSET = 0x3FE6A00000000000
CELL_BITS = 45
BITS_OF_RECIPROCAL = 10


def from_bits(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def rounded_to_bits(x, bits):
    # x > 0 rounded to `bits` significant bits, exactly (via Decimal).
    e = 0
    while x >= 2:
        x /= 2
        e += 1
    while x < 1:
        x *= 2
        e -= 1
    scaled = (x * (1 << (bits - 1))).to_integral_value()
    return float(Decimal(int(scaled)) * Decimal(2) ** (e - bits + 1))


def split(v, quantum):
    hi = float((v / quantum).to_integral_value() * quantum)
    lo = float(v - Decimal(hi))
    return hi, lo


for i in range(128):
    a = from_bits(OFFSET + (i << CELL_BITS))
    b = from_bits(OFFSET + ((i + 1) << CELL_BITS))
    if a == 1.0 or b == 1.0:
        inv = 1.0
    else:
        inv = rounded_to_bits(Decimal(2) / (Decimal(a) + Decimal(b)), BITS_OF_RECIPROCAL)
    logc = -Decimal(inv).ln()
    hi, lo = split(logc, Decimal(2) ** -43)
    print("    {%s, %s, %s}, // [%s, %s)" % (inv.hex(), hi.hex(), lo.hex(), a.hex(), b.hex()))
