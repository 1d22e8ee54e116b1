#pragma once

// frmDuPont: the main window. The model drawn as a DuPont chart, its menus and its modes.

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <map>
#include <memory>

#include "files/startup.h"
#include "ui/chart/chart_views.h"
#include "ui/chart/lazy_windows.h"
#include "ui/host/qt_host.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace keldray {

class CellBox;
class Panel;
class Resizer;

class frmDuPont : public QMainWindow, public CellView, private ChartSurface {
  Q_OBJECT

 public:
  explicit frmDuPont(QtHost& host);
  ~frmDuPont() override;

  // CellView.
  QString ScreenCode() const override { return QStringLiteral("FA"); }
  CellBox* BoxForCell(int cell) const override;
  QWidget* Window() override { return this; }
  void ShowPeriodCaption(const QString& caption) override;
  void ShowModelCaption(const QString& caption) override;
  void BeforeKeyPress(CellBox* box) override;

  CellBox* Box(int index) const;
  Panel* PanelAt(int index) const;
  QAction* Action(const QString& name) const;
  QMenu* Menu(const QString& name) const;
  QPushButton* Button(int index) const { return buttons_[index]; }
  // The label that shows the owner name on the chart.
  QLabel* OwnerLabel() const { return clientName_; }
  ChartViews& Views() { return views_; }
  // The secondary windows (Target, Accounts, Print...), which are built on first use.
  LazyWindows& Windows() { return windows_; }

  // The states the modes set: menus enabled and checked, the Data Entry and Delta buttons.
  void ShowModes();
  // Runs a menu's opening rule, as when it drops down.
  void PrepareMenu(const QString& name);
  // Runs every menu's opening rule: what a shortcut finds when it acts.
  void PrepareMenus();
  void FocusRevenue();
  // The activation rule: a model with a revenue increase shows the revenue factors.
  void ShowRevenueIncrease();
  // The recent-file entries at the foot of the File menu, from the host's list.
  void ShowRecentFiles();
  // The exit sequence let the window close: the program ends.
 signals:
  void Closed();

 public:
  // What "&Open" does, with the path of a recent entry or, without one, the open dialog.
  void OpenFile(std::optional<std::string> path);
  // Where the window stands, in twips, as exit writes it to the profile.
  WindowPlace Place() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Construction, in the order the window is built.
  void createClient();
  void createChartPanels();
  void createFundingGrid();
  void createConnectorsAndLabels();
  void createEndBoxesAndButtons();
  void setTabOrder();
  void createMenus();
  void wireMenus();

  CellBox* addBox(QWidget* parent, int index, int x, int y, int width, int height);
  QLabel* addCaption(QWidget* parent, const QString& name, const QString& text, int x, int y, int width, int height);
  void placeTitleAndFillers();
  void updateButtonPictures();
  void loadButtonPicture(QPushButton* button);
  void editMenuOpening();

  // ChartSurface.
  void SetPanelVisible(int panel, bool visible) override;
  void SetPanelPressed(int panel, bool pressed) override;
  void SetViewChecked(int view, bool checked) override;
  void SetDuPontCaption(std::string_view caption) override;
  void AcceptRevenueIncrease() override;

  QtHost& host_;
  QWidget* client_ = nullptr;
  ChartViews views_{*this};
  LazyWindows windows_;
  std::map<int, Panel*> panels_;
  std::map<int, CellBox*> boxes_;
  QPushButton* buttons_[2] = {nullptr, nullptr};
  QLabel* timePeriod_ = nullptr;
  QLabel* clientName_ = nullptr;
  QLabel* modelName_ = nullptr;
  QLabel* fillers_[2] = {nullptr, nullptr};
  Resizer* resizer_ = nullptr;
  QHash<QString, QAction*> actions_;
  QHash<QString, QMenu*> menus_;
  QList<QAction*> recentEntries_;
};

}  // namespace keldray
