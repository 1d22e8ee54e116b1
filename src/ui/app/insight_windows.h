#pragma once

namespace keldray {

class QtHost;
class frmDuPont;

// Adds the Bridge and Sensitivity windows to the main window's windows built on first use, wires
// the View menu's "&Bridge" and "&Sensitivity", and keeps both windows up to date as the model
// changes once they are built.
void CreateInsightWindows(QtHost& host, frmDuPont& main);

// Puts the focus on the cell's box in the main window, opening the part of the chart that holds it.
void FocusChartBox(QtHost& host, frmDuPont& main, int cell);

}  // namespace keldray
