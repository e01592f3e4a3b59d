#pragma once
// The result edits and labels of the main window, by the names the window gives them ("EdtVoltage",
// "EdtAlldistance", "gChanEdtTs3" for the Ts cell of break 3 ...). The analysis writes texts here; the
// window shows them. A name never written, or cleared, is an empty edit. Cells the analysis does not
// write keep their text, as on the screen.

#include <map>
#include <string>

class TResultModel {
public:
    void SetText(const std::string& name, std::string text) { texts_[name] = std::move(text); }
    // "" for an empty edit.
    const std::string& Text(const std::string& name) const;
    bool IsEmpty(const std::string& name) const { return Text(name).empty(); }
    void ClearText(const std::string& name) { texts_.erase(name); }
    void ClearAll() { texts_.clear(); }
    const std::map<std::string, std::string>& Texts() const { return texts_; }

    // Name of a per-break cell: column "G", "Ts", "Tc", "Tx" or "Jd", break k = 1..12.
    static std::string ChanEdit(const std::string& column, int k) { return "gChanEdt" + column + std::to_string(k); }

private:
    std::map<std::string, std::string> texts_;
};
