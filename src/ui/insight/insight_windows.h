#pragma once

namespace keldray {

class QtHost;
class frmDuPont;

// Creates the Bridge and Sensitivity windows (hidden, owned by the main window), wires the View
// menu's "&Bridge" and "&Sensitivity", and keeps both windows up to date as the model changes.
void CreateInsightWindows(QtHost& host, frmDuPont& main);

// Puts the focus on the cell's box in the main window, opening the part of the chart that holds it.
void FocusChartBox(QtHost& host, frmDuPont& main, int cell);

}  // namespace keldray
