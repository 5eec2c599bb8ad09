#pragma once
// Brackets of a dataset as scopes, for the grid's walks over its records:
// each opens when made and closes on every exit path.

#include "platform/db/DataSet.h"

namespace PmGrids {

// The dataset's controls stay quiet while a walk moves its cursor; the
// outermost close tells them once.
class TControlsDisabled
{
public:
    explicit TControlsDisabled(TDataSet* DataSet) : FDataSet(DataSet) { FDataSet->DisableControls(); }
    ~TControlsDisabled() { FDataSet->EnableControls(); }
    TControlsDisabled(const TControlsDisabled&) = delete;
    TControlsDisabled& operator=(const TControlsDisabled&) = delete;

private:
    TDataSet* FDataSet;
};

}  // namespace PmGrids
