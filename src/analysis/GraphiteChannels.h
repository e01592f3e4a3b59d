#pragma once
// Graphite-contact analysis (iTouchType 2): channels 1, 2, 5, 6, 9, 10 carry a level proportional to
// the contact resistance of a break (raw x 200 div 255 / 10 milliohm). The break's time is where the
// resistance crosses the minimum contact resistance iMinCRes (tenths of a milliohm), its
// resistive-contact time where it crosses the maximum iMaxCRes (milliohms). Close and open only; the
// compound operations leave every result as it was.

class TResultModel;

void AnalyzeAnalogChannels(TResultModel& Results);
