#pragma once
// The most bytes one value may take when a reader brings it into memory
// whole: one data packet text, one "Storage" value of a packet, one zip
// entry, the output of one inflate.
//
// Lengths written in the input itself are always checked against the bytes
// present before anything is allocated, so a lie in a header costs nothing.
// This limit is for data that truly is that large: a 2 MB compressed value
// can inflate to gigabytes of zeros. Such a value is refused while it is
// inflated, or before it is read when its size is known, with an error that
// names the value and the limit. The default is 1 GiB; a program that reads
// larger data raises it before reading. The setting is process-wide.

#include "platform/rtl/Types.h"

#include <QString>

constexpr Int64 DefaultMaxReadSize = Int64(1) << 30;

Int64 MaxReadSize();
// Values below 1 restore the default.
void SetMaxReadSize(Int64 Value);

// "the limit of N bytes for one value read into memory", for error messages.
QString ReadLimitText();
