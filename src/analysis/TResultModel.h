#pragma once
// The result edits of the main window, by the names the window gives them. The analysis writes texts
// here; the window shows them. A name never written, or cleared, is an empty edit. Cells the analysis
// does not write keep their text, as on the screen.
//
// Every name the analysis writes:
//   coil          EdtVoltage (V), EdtTrigCurrent (A), EdtTrigR (ohm), EdtFk (ms)
//   per break     ChanEdit(column, k), k = 1..12 (A1..C4), columns:
//                   "G"  time (gChanEdtG1 .. gChanEdtG12, the edits EdtA1g .. EdtC4g)
//                   "Ts" bounce time; closing resistor: pre-insertion time; graphite: resistive contact
//                   "Tc" bounce count; closing resistor: resistance in ohms
//                   "Tx" closing resistor: cut-out time
//                   "Jd" metal-short time (close-open and open-close-open)
//   travel        EdtAlldistance, EdtOpenDistance, EdtOverDistance, EdtExcessDistance, EdtReboundDistance
//                 (mm), EdtSpeed, EdtMaxSpeed (m/s)
//   synchronism   EdtAx, EdtBx, EdtCx, Edt3x (ms)
//   compound      EdtJDTime, EdtWLTime, EdtFh, EdtcH, EdtCFTime, EdtHZTime, EdtZFTime (ms)
// Numbers are written with NumberFormat.h, units are the window's labels.

#include <map>
#include <string>
#include <vector>

class TResultModel {
public:
    void SetText(const std::string& name, std::string text) { texts_[name] = std::move(text); }
    // "" for an empty edit.
    const std::string& Text(const std::string& name) const;
    bool IsEmpty(const std::string& name) const { return Text(name).empty(); }
    void ClearText(const std::string& name) { texts_.erase(name); }
    void ClearAll() { texts_.clear(); }
    const std::map<std::string, std::string>& Texts() const { return texts_; }

    // Empties every name listed above: the analysis's share of clearing the result table before a
    // computation (the window empties the header fields and the operation name itself).
    void ClearResults();

    // Name of a per-break cell: column "G", "Ts", "Tc", "Tx" or "Jd", break k = 1..12.
    static std::string ChanEdit(const std::string& column, int k) { return "gChanEdt" + column + std::to_string(k); }
    static const std::vector<std::string>& ChanColumns();
    // The names above other than the per-break cells.
    static const std::vector<std::string>& SummaryNames();

private:
    std::map<std::string, std::string> texts_;
};
