/*
 * Defines the merge situations as shared constants, each carrying its script id.
 */
#include "match3/service/save/MergeType.h"

namespace match3 {

const MergeType MergeType::LoginConflict("login_conflict");
const MergeType MergeType::IngameConflict("ingame_conflict");
const MergeType MergeType::AccountMerge("account_merge");

}  // namespace match3
