#pragma once

#include "platform/dataset/datasetmodel.h"

namespace grid {

/// The roles every model of a grid answers, besides `Qt::DisplayRole` (the text the user
/// reads: display format, icon description) and `Qt::TextAlignmentRole`.
enum Role {
    /// The value in its natural type, invalid for null: filters, sums, sorting and export use it.
    RawValueRole = dataset::DataSetModel::RawValueRole,
    /// A `RowKind`.
    RowKindRole = Qt::UserRole + 20,
    /// The data set row behind a data row; -1 for group rows.
    SourceRowRole,
    /// True for the header row of an expanded group.
    GroupExpandedRole,
};

/// What a row of the view shows.
enum class RowKind { Data, GroupHeader, GroupFooter };

} // namespace grid
