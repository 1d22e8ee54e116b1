#pragma once

// frmTimePeriod: the model's period as a length and a unit. The dialog keeps the two consistent
// while the person edits them, keeps "&OK" disabled while the length is out of bounds, and enters
// them into the model on "&OK" ("&Cancel" enters the values it started with).

#include "model/time_period.h"
#include "ui/host/view_kit.h"

class QRadioButton;

namespace keldray {

class frmTimePeriod : public ViewWindow {
  Q_OBJECT

 public:
  frmTimePeriod(QtHost& host, QWidget* main);
  ~frmTimePeriod() override;

  // CellView: the length box and the unit follow the period cells.
  void ShowPeriodCaption(const QString& caption) override;

  // Shows the dialog modally; Finished tells when it is put away.
  void Open();
  // A length typed into the box: it becomes the pending length, and a fraction of a day is refused.
  void TakeTypedLength(double length);
  QRadioButton* Unit(int index) const { return units_[index]; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void createFrames();
  // Starting, pending and previous pairs from the model.
  void Capture();
  // Converts the pending length to the new unit so that the period keeps its span.
  void ChangeUnit(int unit);
  // Enables "&OK" exactly when the pending pair is within the limits of Time Period and Days.
  bool Validate(bool wholeNumber);
  // Enters the pair into the model and puts the dialog away.
  void Apply(TimePeriodChoice pair);

  QRadioButton* units_[4] = {};
  QMetaObject::Connection focusWatch_;
  TimePeriodChoice starting_, pending_, previous_;
};

}  // namespace keldray
