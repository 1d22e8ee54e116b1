/*
 * Keeps a model's title, folder, file name and window caption in step, and builds the shortened
 * path shown in the caption. UpdateModelCaption splits ModelPath at its last slash, lets the file
 * name stand in for an empty or default title, and hands the caption to the host; ApplyDescription
 * changes what it reads.
 */
#include <cctype>

#include "files/file_io.h"
#include "files/model_document.h"
#include "model/model.h"
#include "model/text.h"

namespace keldray {

void UpdateModelCaption(Model& m) {
  const auto slash = m.ModelPath.rfind('/');
  m.ModelFolder = slash == std::string::npos ? "" : m.ModelPath.substr(0, slash + 1);
  m.ModelFileName = slash == std::string::npos ? m.ModelPath : m.ModelPath.substr(slash + 1);
  // The title gives way only to a real file name, and only while it is empty or still "Model1".
  if (!m.ModelFileName.empty() && (m.ModelTitle.empty() || EqualsIgnoringCase(m.ModelTitle, "Model1"))) {
    m.ModelTitle = m.ModelFileName;
  }
  if (EqualsIgnoringCase(m.ModelFileName, m.ModelTitle)) {
    m.ModelCaption = m.ModelFolder + m.ModelFileName;
  } else {
    m.ModelCaption =
        m.ModelTitle + ShortenPath(" - ", m.ModelFolder, m.ModelFileName, 35 - static_cast<int>(m.ModelTitle.size()));
  }
  m.host().SetModelCaption(m.ModelCaption);
}

void ClearDescription(Model& m) {
  m.ModelTitle.clear();
  m.ModelNotes.clear();
}

void ApplyDescription(Model& m, std::string_view title, std::string_view notes) {
  if (title != m.ModelTitle) {
    m.ModelTitle = title;
    // With the path cleared the file name is empty, so UpdateModelCaption keeps the new title.
    m.ModelPath.clear();
  }
  m.ModelNotes = notes;
  UpdateModelCaption(m);
  m.ModelChanged = true;
}

std::string ProposeFileName(std::string_view title) {
  std::string name;
  for (char c : title) {
    // For example "Q3 Plan-2 draft" gives "Q3Plan2d".
    if (name.size() == 8) break;
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') name += c;
  }
  return name.empty() ? "Model1" : name;
}

std::string ShortenPath(std::string_view prefix, std::string_view folder, std::string_view name, int width) {
  if (name.empty()) return {};
  const int total = static_cast<int>(folder.size() + prefix.size() + name.size());
  // Positions are counted from 1, as the folder levels are.
  const auto firstSlash = folder.find('/');
  const auto secondSlash = firstSlash == std::string_view::npos ? firstSlash : folder.find('/', firstSlash + 1);
  const int second = secondSlash == std::string_view::npos ? 0 : static_cast<int>(secondSlash) + 1;
  int cut = 0;
  // Each pass cuts up to the next slash after the second. Folder "/data/models/old/", prefix " -
  // ", name "x.fin", width 20: total 25, second 6; cuts of 7 then 11 bring it to 14, within 17,
  // giving " - /data/.../x.fin".
  while (total - cut > width - 3) {
    const auto next = folder.find('/', static_cast<size_t>(second + cut));
    if (next == std::string_view::npos) {
      // No level left to cut: the negative cut keeps the total over the limit, so the fallback
      // below is taken.
      cut = -second;
      break;
    }
    cut = static_cast<int>(next) + 1 - second;
  }
  if (total - cut > width - 3) {
    // Even ".../" and the name do not fit: nothing is shown.
    if (static_cast<int>(name.size() + prefix.size()) + 4 > width) return {};
    return std::string(prefix) + ".../" + std::string(name);
  }
  if (cut > 0) {
    return std::string(prefix) + std::string(folder.substr(0, second)) + "..." +
           std::string(folder.substr(second + cut - 1)) + std::string(name);
  }
  return std::string(prefix) + std::string(folder) + std::string(name);
}

bool LocateFile(Host& host, const std::string& path, bool report) {
  if (FileExists(path)) return true;
  if (report) {
    host.SetPointer(Pointer::NoDrop);
    host.ShowMessage({std::string(kTitle), "Cannot locate file " + path, MessageIcon::Error, MessageButtons::Ok});
  }
  return false;
}

}  // namespace keldray
