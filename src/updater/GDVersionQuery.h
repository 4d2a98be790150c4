#pragma once
// The "version-googledrive" query: one sheet of an online spreadsheet, exported as CSV from
// the spreadsheet service's host (an https setting of the build). Each row whose first cell
// (its label) is not empty applies its further cells, in the order of the sheet, each change
// replacing the earlier one; the state starts good:
//   "Last Good Version"   our version below the cell's: stale
//   "Last Stale Version"  our version below the cell's: bad
//   "Known Good"          our version equal to the cell's: good
//   "Known Stale"         our version equal to the cell's: stale
//   "Known Bad"           our version equal to the cell's: bad
// Other labels change nothing, and their cells are not read as versions. A build id that does not
// read is dev; a modified build is compared like any other.

#include <memory>
#include <string>

#include "app/BuildID.h"
#include "updater/IVersionQuery.h"
#include "updater/VersionResponse.h"

namespace kestrel {

class ByteArray;

class GDVersionQuery final : public IVersionQuery {
public:
    GDVersionQuery(std::string host, std::string key, std::string sheet,
                   std::string buildId = BuildID::ID)
        : host_(std::move(host)),
          key_(std::move(key)),
          sheet_(std::move(sheet)),
          buildId_(std::move(buildId)) {}
    PromisePtr queryVersionState() override;

    // <host>/spreadsheets/d/<key>/gviz/tq?tqx=out:csv&sheet=<sheet>, the key escaped as a
    // path segment and the sheet's name as a query value.
    static std::string AddressOf(const std::string& host, const std::string& key,
                                 const std::string& sheet);
    // (build id, none, state) for the sheet's bytes; raises kestrel::Error naming the row and
    // cell of a version whose number does not fit 32 bits.
    static std::shared_ptr<VersionResponse> Judge(const std::string& buildId,
                                                  const ByteArray& sheet);

private:
    std::string host_;
    std::string key_;
    std::string sheet_;
    std::string buildId_;
};

}  // namespace kestrel
