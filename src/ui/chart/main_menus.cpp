// The main window's menu bar: every item with its caption, shortcut and state at start, the rules
// that run when a menu drops down, and the states the modes set.
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>

#include "files/link_update.h"
#include "files/model_document.h"
#include "files/rollover.h"
#include "files/text_export.h"
#include "files/text_import.h"
#include "files/workbook_export.h"
#include "files/workbook_import.h"
#include "model/typing_rules.h"
#include "solver/target_solver.h"
#include "ui/host/cell_box.h"
#include "ui/chart/main_window.h"
#include "ui/chart/menu_keys.h"
#include "ui/dialogs/links_dialog.h"

namespace keldray {

namespace {

// Bits are combined with | in the table below; kPlain sets none.
enum ItemFlags : unsigned {
  kPlain = 0,
  kHidden = 1,
  kDisabled = 2,
  kCheckable = 4,
  kChecked = 8,
  kSeparatorAfter = 16,
};

// An empty menu string puts the item on the menu bar itself.
struct MenuItem {
  const char* menu;  // the menu (or submenu) it belongs to
  const char* name;  // a submenu when another item names it as its menu
  const char* caption;
  const char* shortcut;
  unsigned flags;
};

// clang-format off
constexpr MenuItem kMenuBar[] = {
    {"", "mnuFile", "&File", "", kPlain},
    {"mnuFile", "mnuFileNew", "&New", "", kPlain},
    {"mnuFile", "mnuFileOpen", "&Open", "Ctrl+F12", kPlain},
    {"mnuFile", "mnuFileClose", "&Close", "", kSeparatorAfter},
    {"mnuFile", "mnuFileSave", "&Save", "Shift+F12", kDisabled},
    {"mnuFile", "mnuFileSaveAs", "Save &As", "F12", kDisabled | kSeparatorAfter},
    {"mnuFile", "mnuFileExport", "&Export", "", kDisabled},
    {"mnuFileExport", "mnuFileSaveTextAs", "&Keldray Text", "", kPlain},
    {"mnuFileExport", "mnuFileSaveWorkbookAs", "&Spreadsheet (.xlsx)...", "", kPlain},
    {"mnuFile", "mnuFileImport", "&Import", "", kPlain},
    {"mnuFileImport", "mnuFileImportKeldray", "&Keldray Text", "", kPlain},
    {"mnuFileImport", "mnuFileImportFundvale", "&Fundvale", "", kPlain},
    {"mnuFileImport", "mnuFileImportBrackle", "&Brackle", "", kPlain},
    {"mnuFileImport", "mnuFileImportLedgrix", "&Ledgrix", "", kPlain},
    {"mnuFileImport", "mnuFileImportSpreadsheet", "&Spreadsheet...", "", kPlain},
    {"mnuFileImport", "mnuFileImportTrialBalance", "&Trial Balance...", "", kPlain},
    {"mnuFile", "mnuFileLinks", "&Links...", "", kDisabled},
    {"mnuFile", "mnuFilePrint", "&Print...", "Ctrl+Shift+F12", kPlain},
    {"mnuFile", "mnuFilePrintSetup", "P&rint Setup...", "", kPlain},
    {"mnuFile", "mnuFileOntheWeb", "On-the-&Web", "", kPlain},
    {"mnuFileOntheWeb", "mnuFileEmailModel", "Email &Model", "", kPlain},
    {"mnuFileOntheWeb", "mnuFileEmailScreen", "Email &Screen", "", kPlain},
    {"mnuFileOntheWeb", "mnuFileViewReadme", "&View Downloaded Readme", "", kPlain},
    {"mnuFileOntheWeb", "mnuFileWebInformation", "&Web Information Service", "", kPlain},
    {"mnuFile", "mnuFileName_0", "-", "", kPlain},
    {"mnuFile", "mnuFileExit", "E&xit", "", kPlain},
    {"", "mnuEdit", "&Edit", "", kPlain},
    {"mnuEdit", "mnuEditUndo", "&Undo", "Ctrl+Z", kDisabled},
    {"mnuEdit", "mnuEditRedo", "&Redo", "", kDisabled | kSeparatorAfter},
    {"mnuEdit", "mnuEditCut", "Cu&t", "Ctrl+X", kDisabled},
    {"mnuEdit", "mnuEditCopy", "&Copy", "Ctrl+C", kDisabled},
    {"mnuEdit", "mnuEditPaste", "&Paste", "Ctrl+V", kDisabled},
    {"mnuEdit", "mnuEditPasteLink", "Paste L&ink", "Ctrl+Shift+V", kDisabled | kSeparatorAfter},
    {"mnuEdit", "mnuEditDataEntry", "Data &Entry Mode", "Ctrl+E", kCheckable | kChecked},
    {"mnuEdit", "mnuEditAcceptPriceIncrease", "&Accept Revenue Increase", "F3", kDisabled},
    {"", "mnuView", "&View", "", kPlain},
    {"mnuView", "mnuViewAccounts", "&Accounts", "", kPlain},
    {"mnuView", "mnuViewCriticalKeldray", "&Critical Keldrays", "", kPlain},
    {"mnuView", "mnuViewTarget", "&Target", "", kDisabled},
    {"mnuView", "mnuViewBridge", "&Bridge", "", kDisabled},
    {"mnuView", "mnuViewSensitivity", "&Sensitivity", "", kPlain},
    {"mnuView", "mnuViewDataEntry", "Data &Entry Advisor", "", kSeparatorAfter},
    {"mnuView", "mnuViewDuPont", "Du&Pont (All)", "", kPlain},
    {"mnuView", "mnuViewDetails", "&Details", "", kCheckable},
    {"mnuView", "mnuViewFactors", "&Factors", "", kCheckable},
    {"mnuView", "mnuViewResults", "&Results", "", kCheckable},
    {"mnuView", "mnuViewFunding", "F&unding", "", kCheckable},
    {"", "mnuMemory", "&Memory", "", kPlain},
    {"mnuMemory", "mnuMemorySwap", "&Swap", "F4", kDisabled | kCheckable},
    {"mnuMemory", "mnuMemoryDelta", "&Delta", "F5", kCheckable},
    {"", "mnuAdvanced", "&Advanced", "", kPlain},
    {"mnuAdvanced", "mnuAdvancedConUnits", "Consolidate - &Units", "", kPlain},
    {"mnuAdvanced", "mnuAdvancedConPeriod", "Consolidate - &Periods", "", kPlain},
    {"mnuAdvanced", "mnuAdvancedRollover", "&Rollover", "", kPlain},
    {"", "mnuOptions", "&Options", "", kPlain},
    {"mnuOptions", "mnuOptionsPeriod", "&Time Period...", "", kPlain},
    {"mnuOptions", "mnuOptionsColors", "&Colours...", "", kPlain},
    {"mnuOptionsColors", "mnuOptionsColorsDefault", "Default", "", kCheckable},
    {"mnuOptionsColors", "mnuOptionsColorsTraditional", "Traditional", "", kCheckable},
    {"mnuOptionsColors", "mnuOptionsColorsMonochrome", "Monochrome", "", kCheckable},
    {"mnuOptions", "mnuOptionsTitle", "&Model Title", "", kPlain},
    {"mnuOptions", "mnuOptionsNotes", "Model &Notes", "", kPlain},
    {"mnuOptions", "mnuOptionsOwner", "&Owner...", "", kPlain},
    {"mnuOptions", "mnuOptionsSettings", "&Settings...", "", kPlain},
    {"", "mnuhelp", "&Help", "", kPlain},
    {"mnuhelp", "mnuHelpContents", "&Contents...", "", kPlain},
    {"mnuhelp", "mnuHelpGlossary", "&Glossary...", "", kPlain},
    {"mnuhelp", "mnuHelpSearch", "&Search for Help on... ", "", kHidden | kDisabled},
    {"mnuhelp", "mnuHelpHowTo", "&How to Use Help", "", kHidden | kDisabled | kSeparatorAfter},
    {"mnuhelp", "mnuHelpDataEntry", "Data &Entry Advisor", "", kPlain},
    {"mnuhelp", "mnuhelpusersguide", "&User's Guide", "", kPlain},
    {"mnuhelp", "mnuHlpWalkThrough", "Video &Walk-through", "Ctrl+W", kSeparatorAfter},
    {"mnuhelp", "mnuHelpKeldrayWebsite", "Keldray website", "", kPlain},
    {"mnuhelp", "mnuHelpAbout", "&About Keldray", "", kPlain},
};
// clang-format on

bool IsSubmenu(const char* name) {
  // An item is a submenu exactly when some item names it as its menu, so a name no item refers to
  // becomes a plain action.
  for (const MenuItem& item : kMenuBar) {
    if (std::string_view(item.menu) == name) return true;
  }
  return false;
}

}  // namespace

// Walks kMenuBar in table order, so every menu must appear before the items that name it;
// otherwise their parent lookup finds nothing. Each submenu is also registered in actions_ under
// its menu action. That lets Action("mnuEdit") and similar calls enable or disable a whole menu,
// as ShowModes does.
void frmDuPont::createMenus() {
  for (const MenuItem& item : kMenuBar) {
    const QString name = QString::fromLatin1(item.name);
    const QString caption = QString::fromLatin1(item.caption);
    QAction* action = nullptr;
    if (IsSubmenu(item.name)) {
      QMenu* parent = *item.menu ? menus_.value(QString::fromLatin1(item.menu)) : nullptr;
      QMenu* menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
      menu->setObjectName(name);
      menus_.insert(name, menu);
      action = menu->menuAction();
    } else {
      QMenu* parent = menus_.value(QString::fromLatin1(item.menu));
      // A caption of "-" makes a separator action, which is how mnuFileName_0 becomes the
      // separator that ShowRecentFiles shows or hides.
      action = caption == "-" ? parent->addSeparator() : parent->addAction(caption);
      if (*item.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
    }
    action->setObjectName(name);
    action->setVisible((item.flags & kHidden) == 0);
    action->setEnabled((item.flags & kDisabled) == 0);
    action->setCheckable((item.flags & kCheckable) != 0);
    // Only mnuEditDataEntry carries kChecked, so it is the one item that starts checked.
    action->setChecked((item.flags & kChecked) != 0);
    actions_.insert(name, action);
    // The separator goes into the item's own menu right after the item; none of the top-level
    // entries carry this flag.
    if (item.flags & kSeparatorAfter) menus_.value(QString::fromLatin1(item.menu))->addSeparator();
  }
  for (auto it = menus_.begin(); it != menus_.end(); ++it) {
    // Each menu, submenus included, refreshes its states as it drops down; PrepareMenu does
    // nothing for names it has no rule for.
    connect(it.value(), &QMenu::aboutToShow, this, [this, name = it.key()] { PrepareMenu(name); });
  }
}

// value() gives null for a name not in the table, and callers use the result without checking.
QAction* frmDuPont::Action(const QString& name) const { return actions_.value(name); }
QMenu* frmDuPont::Menu(const QString& name) const { return menus_.value(name); }

// Runs every menu's rule without opening any menu; MenuKeys calls it through the callback passed
// in wireMenus.
void frmDuPont::PrepareMenus() {
  for (auto it = menus_.cbegin(); it != menus_.cend(); ++it) PrepareMenu(it.key());
}

void frmDuPont::PrepareMenu(const QString& name) {
  const Model& model = host_.model();
  if (name == "mnuFile") {
    // Close needs a model path. Save needs unsaved changes and no delta mode. Links needs at least
    // one link and neither delta nor target mode.
    Action("mnuFileClose")->setEnabled(!model.ModelPath.empty());
    Action("mnuFileExport")->setEnabled(!model.DeltaMode);
    Action("mnuFileSaveAs")->setEnabled(!model.DeltaMode);
    Action("mnuFileSave")->setEnabled(!model.DeltaMode && model.ModelChanged);
    Action("mnuFileLinks")->setEnabled(!model.Links.empty() && !model.DeltaMode && !model.TargetMode);
  } else if (name == "mnuEdit") {
    editMenuOpening();
  } else if (name == "mnuView") {
    Action("mnuViewDataEntry")->setEnabled(model.DataEntryMode);
    Action("mnuViewAccounts")->setEnabled(!model.DeltaMode);
    Action("mnuViewCriticalKeldray")->setEnabled(!model.DataEntryMode && !model.DeltaMode);
  } else if (name == "mnuMemory") {
    // The model decides both Memory item states in one call.
    const MemoryMenuState memory = model.PrepareMemoryMenu();
    Action("mnuMemorySwap")->setEnabled(memory.swapEnabled);
    Action("mnuMemoryDelta")->setEnabled(memory.deltaEnabled);
  } else if (name == "mnuOptions") {
    Action("mnuOptionsPeriod")->setEnabled(!model.TargetMode);
  } else if (name == "mnuhelp") {
    Action("mnuHelpDataEntry")->setEnabled(model.DataEntryMode);
  }
}

void frmDuPont::editMenuOpening() {
  const Model& model = host_.model();
  const CellTable& cells = model.cells;
  // Accepting is offered while either the price or the volume increase percentage is non-zero.
  Action("mnuEditAcceptPriceIncrease")
      ->setEnabled(cells[kRevenuePriceIncreasePct].Value != 0 || cells[kRevenueVolumeIncreasePct].Value != 0);
  // qobject_cast yields null when focus is not on a CellBox, and Available receives that null as
  // the box.
  const BoxHandlers::EditCommands available =
      host_.handlers().Available(qobject_cast<CellBox*>(QApplication::focusWidget()));
  Action("mnuEditCut")->setEnabled(available.cut);
  Action("mnuEditCopy")->setEnabled(available.copy);
  Action("mnuEditPaste")->setEnabled(available.paste);
  Action("mnuEditPasteLink")->setEnabled(available.pasteLink);
}

void frmDuPont::ShowModes() {
  const Model& model = host_.model();
  Action("mnuEditDataEntry")->setChecked(model.DataEntryMode);
  // These set whole menus through their menu actions, so a disabled menu cannot be opened at all.
  Action("mnuMemory")->setEnabled(!model.DataEntryMode && !model.TargetMode);
  Action("mnuEdit")->setEnabled(!model.DeltaMode && !model.TargetMode);
  Action("mnuOptions")->setEnabled(!model.DeltaMode);
  Action("mnuMemoryDelta")->setChecked(model.DeltaMode);
  // Entering delta mode clears the Swap check; leaving delta mode leaves it unchanged.
  if (model.DeltaMode) Action("mnuMemorySwap")->setChecked(false);
  Action("mnuEditUndo")->setEnabled(model.UndoEnabled);
  Action("mnuEditRedo")->setEnabled(model.RedoEnabled);
  Action("mnuViewTarget")->setEnabled(model.TargetMode);
  const std::pair<const char*, int> viewItems[] = {{"mnuViewDetails", kViewDetails},
                                                   {"mnuViewFactors", kViewFactors},
                                                   {"mnuViewResults", kViewResults},
                                                   {"mnuViewFunding", kViewFunding}};
  // Menu checks mirror the checked state kept by views_.
  for (const auto& [name, view] : viewItems) Action(QString::fromLatin1(name))->setChecked(views_.Checked(view));
  // The first button shows only in data entry mode, the second only in delta mode.
  buttons_[0]->setVisible(model.DataEntryMode);
  buttons_[1]->setVisible(model.DeltaMode);
  // Shortcuts act only while their item is enabled: keep the states the menus would show.
  for (const char* menu : {"mnuFile", "mnuMemory", "mnuOptions"}) PrepareMenu(QString::fromLatin1(menu));
}

void frmDuPont::OpenFile(std::optional<std::string> path) {
  Model& model = host_.model();
  // Delta mode is left before the undo point is saved and the file is opened.
  if (model.DeltaMode) model.ToggleDelta();
  model.SaveUndoPoint(false);
  if (OpenModel(model, std::move(path))) {
    OfferLinkUpdate(model);
    ShowRevenueIncrease();
    FocusRevenue();
  } else {
    // On failure, focus goes back to the current cell instead of the revenue box.
    host_.RefocusCurrentCell();
  }
}

void frmDuPont::ShowRecentFiles() {
  const RecentFiles& recent = host_.recentFiles();
  QMenu* file = Menu("mnuFile");
  // Entries 1 to N stand between the separator and "E&xit".
  while (recentEntries_.size() < recent.Count()) {
    // Numbers start at 1 because mnuFileName_0 is the separator.
    const int number = int(recentEntries_.size()) + 1;
    auto* entry = new QAction(file);
    entry->setObjectName(QStringLiteral("mnuFileName_%1").arg(number));
    // Inserting before Exit keeps entries in number order between the separator and Exit.
    file->insertAction(Action("mnuFileExit"), entry);
    // Opens the caption with its first three characters dropped, so Caption(i) must put exactly
    // three characters before the path.
    connect(entry, &QAction::triggered, this, [this, entry] { OpenFile(entry->text().mid(3).toStdString()); });
    recentEntries_.append(entry);
  }
  for (int i = 1; i <= recentEntries_.size(); ++i) {
    QAction* entry = recentEntries_[i - 1];
    entry->setText(QString::fromStdString(recent.Caption(i)));
    entry->setVisible(recent.Visible(i));
  }
  Action("mnuFileName_0")->setVisible(recent.SeparatorVisible());
}

void frmDuPont::wireMenus() {
  // Lambdas hold a reference to the object host_.model() returns, so that object must outlive
  // these connections. This must run after createMenus, because every lookup here expects the item
  // to exist.
  Model& model = host_.model();
  auto on = [this](const char* name, auto slot) {
    connect(Action(QString::fromLatin1(name)), &QAction::triggered, this, slot);
  };
  auto focusedBox = [] { return qobject_cast<CellBox*>(QApplication::focusWidget()); };

  // New and Close both go through NewModel.
  on("mnuFileNew", [&model] { NewModel(model); });
  on("mnuFileClose", [&model] { NewModel(model); });
  on("mnuFileOpen", [this] { OpenFile(std::nullopt); });
  on("mnuFileSave", [this, &model] {
    SaveModel(model, false);
    host_.RefocusCurrentCell();
  });
  on("mnuFileSaveAs", [this, &model] {
    SaveModel(model, true);
    host_.RefocusCurrentCell();
  });
  on("mnuFileExit", [this] { close(); });
  on("mnuFileSaveTextAs", [this, &model] {
    ExportText(model);
    host_.RefocusCurrentCell();
  });
  on("mnuFileSaveWorkbookAs", [this, &model] {
    ExportWorkbook(model, std::nullopt);
    host_.RefocusCurrentCell();
  });
  // Each text import passes the profile name paired with its item.
  const std::pair<const char*, const char*> imports[] = {{"mnuFileImportKeldray", "KeldrayText"},
                                                         {"mnuFileImportFundvale", "Fundvale"},
                                                         {"mnuFileImportBrackle", "Brackle"},
                                                         {"mnuFileImportLedgrix", "Ledgrix"}};
  for (const auto& [name, profileName] : imports) {
    on(name, [this, &model, profileName] {
      if (ImportText(model, host_.importProfile(), host_.profile(), profileName) == ImportStatus::Imported) {
        ShowRevenueIncrease();
      }
      // Focus returns to the current cell whatever the import status; only a completed import
      // refreshes the revenue increase display.
      host_.RefocusCurrentCell();
    });
  }
  on("mnuFileImportSpreadsheet", [this, &model] {
    if (ImportWorkbook(model, host_.importProfile(), host_.profile()) == ImportStatus::Imported) {
      ShowRevenueIncrease();
    }
    host_.RefocusCurrentCell();
  });
  // Undo, Redo and Swap all call SwapWithSaved(false).
  on("mnuEditUndo", [&model] { model.SwapWithSaved(false); });
  on("mnuEditRedo", [&model] { model.SwapWithSaved(false); });
  on("mnuMemorySwap", [&model] { model.SwapWithSaved(false); });
  on("mnuMemoryDelta", [&model] { model.ToggleDelta(); });
  on("mnuEditDataEntry", [&model] {
    if (model.DataEntryMode) {
      model.LeaveDataEntryMode(true);
    } else {
      model.EnterDataEntryMode();
    }
  });
  on("mnuEditAcceptPriceIncrease", [&model] { model.AcceptRevenueIncrease(); });
  // The edit commands do nothing unless focus is on a CellBox.
  on("mnuEditCopy", [this, focusedBox] {
    if (CellBox* box = focusedBox()) host_.handlers().Copy(box);
  });
  on("mnuEditCut", [this, focusedBox] {
    if (CellBox* box = focusedBox()) host_.handlers().Cut(box);
  });
  on("mnuEditPaste", [this, focusedBox] {
    if (CellBox* box = focusedBox()) host_.handlers().Paste(box);
  });
  on("mnuEditPasteLink", [this, focusedBox] {
    if (CellBox* box = focusedBox()) host_.handlers().PasteLink(box);
  });
  on("mnuFileLinks", [this] {
    // Runs modally and refocuses the current cell once it closes.
    LinksDialog dialog(host_, this);
    dialog.exec();
    host_.RefocusCurrentCell();
  });
  on("mnuViewDuPont", [this] { views_.ToggleView(kViewDuPont); });
  on("mnuViewDetails", [this] { views_.ToggleView(kViewDetails); });
  on("mnuViewFactors", [this] { views_.ToggleView(kViewFactors); });
  on("mnuViewResults", [this] { views_.ToggleView(kViewResults); });
  on("mnuViewFunding", [this] { views_.ToggleView(kViewFunding); });
  on("mnuAdvancedRollover", [&model] { RolloverModel(model); });
  // The scheme number is handed to the host and written to the profile as decimal text under
  // Defaults and Color.
  const std::pair<const char*, int> schemes[] = {
      {"mnuOptionsColorsMonochrome", 0}, {"mnuOptionsColorsDefault", 1}, {"mnuOptionsColorsTraditional", 2}};
  for (const auto& [name, scheme] : schemes) {
    on(name, [this, scheme] {
      host_.SetScheme(scheme);
      WriteProfile(host_.profile(), host_, "Defaults", "Color", std::to_string(scheme));
    });
  }
  // Checkable items keep the check their state gives them, not the one a click toggles.
  for (const char* name : {"mnuViewDetails", "mnuViewFactors", "mnuViewResults", "mnuViewFunding", "mnuEditDataEntry",
                           "mnuMemoryDelta", "mnuMemorySwap"}) {
    // Connected after each item's own handler, and Qt calls slots in connection order, so
    // ShowModes overwrites the check a click toggled with the state that handler left.
    connect(Action(QString::fromLatin1(name)), &QAction::triggered, this, [this] { ShowModes(); });
  }
  // Any host state change re-applies the mode states.
  host_.onStateChanged = [this] { ShowModes(); };
  // MenuKeys gets two callbacks: one that prepares every menu and one that refocuses the current
  // cell.
  new MenuKeys(
      *this, [this] { PrepareMenus(); }, [this] { host_.RefocusCurrentCell(); });
  // Recent-file entries are rebuilt whenever the host reports a change to its list.
  host_.onRecentFilesChanged = [this] { ShowRecentFiles(); };
}

}  // namespace keldray
