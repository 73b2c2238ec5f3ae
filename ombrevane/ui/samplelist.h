#pragma once
// The rows of selected pictures that the Batch Settings page steps through
// and records the quarter turn of the sample in (the Select Images page's
// rows).

#include "ombrevane/core/batchrow.h"

namespace ombrevane {

class ISampleList {
public:
    virtual ~ISampleList() = default;
    virtual int RowCount() const = 0;
    virtual int CurrentRow() const = 0;  // -1 for none
    virtual void SelectRow(int row) = 0;
    virtual void SetRotated(int row, QuarterTurn turn) = 0;
};

}  // namespace ombrevane
