#pragma once

// The mapping a person confirmed, kept with the books so that the next period's trial balance
// needs no review. A separated-text file any spreadsheet opens:
//
//   file  = header { line } ;          read by the spreadsheet reader's .csv part (any encoding)
//   header = "Code,Account,Field" ;    the columns are found by these names, in any order
//   line  = code "," name "," field ;  field: a field's name as the chart shows it, or "(none)"
//
// An account is the same account when its code and its name (trimmed, any letter case) are.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_io.h"
#include "model/cell_table.h"

namespace keldray {

inline constexpr std::string_view kNoFieldText = "(none)";
// A mapping file of this size is far beyond any chart of accounts.
inline constexpr std::size_t kMaxAccountMapBytes = std::size_t{16} << 20;

class AccountMap {
 public:
  // The field for the account (-1: it belongs to none); nothing when the map does not know it.
  std::optional<int> Find(std::string_view code, std::string_view name) const;
  void Set(std::string_view code, std::string_view name, int cell);
  std::size_t Size() const { return entries_.size(); }

  // The file's text, accounts in code order.
  std::string Text(const CellTable& cells) const;

 private:
  struct Entry {
    std::string code, name;
    int cell = -1;
  };
  static std::string Key(std::string_view code, std::string_view name);
  std::map<std::string, Entry> entries_;
};

struct AccountMapRead {
  std::string error;  // empty when read; else the reason, in plain words, without the path
  AccountMap map;
  bool ok() const { return error.empty(); }
};

AccountMapRead ReadAccountMap(const std::string& path, const CellTable& cells);
// The same from the file's bytes.
AccountMapRead ReadAccountMapBytes(std::string_view bytes, const CellTable& cells);
FileResult WriteAccountMap(const std::string& path, const AccountMap& map, const CellTable& cells);

}  // namespace keldray
