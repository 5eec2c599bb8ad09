#pragma once
// A TPmData over rows of variants it keeps itself, with one field of each
// kind a data packet stores, wired as an application wires it.

#include "pack/data/PmDataEvents.h"

#include <QStringList>
#include <vector>

class TFuzzTable
{
public:
    TFuzzTable();
    ~TFuzzTable();
    TFuzzTable(const TFuzzTable&) = delete;
    TFuzzTable& operator=(const TFuzzTable&) = delete;

    PmData::TPmData* Data() const { return FData; }
    // Every stored row as one text, its values' texts joined by a unit separator.
    QStringList RowTexts() const;
    // Adds two sample rows; call before opening.
    void AddSampleRows();

private:
    PmData::TPmData* FData;
    std::vector<std::vector<Variant>> FRows;
};

// The process-wide settings a data packet switches while it loads or
// saves, and the null conversion rule, as one comparable text.
QString FormatSettingsSnapshot();
