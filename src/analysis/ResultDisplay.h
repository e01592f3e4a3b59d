#pragma once
// Turns the sampled curves in memory into the texts of the result table. The main window's
// TFrmMain::CalculateAndShow calls CalculateAndShow after it has laid out and emptied the table (a
// result the computation does not write stays empty) and draws the chart afterwards.
//
// Besides the texts it sets gContactTime, the travel globals and gSyncTime, and it may turn the stored
// travel curve the right way up. The coil current is read smoothed (CurrentSample); the acquired
// samples are never changed, so computing the same test again gives the same results.

class TResultModel;

void CalculateAndShow(TResultModel& Results);

// The steps of CalculateAndShow that fill the table.
void ShowCoilValues(TResultModel& Results);     // EdtVoltage, EdtTrigCurrent, EdtTrigR, EdtFk
void ShowBreakTimes(TResultModel& Results);     // gContactTime[1..12]; time cells of enabled breaks
void ShowBounceResults(TResultModel& Results);  // bounce time and count cells of enabled breaks
void ShowTravelResults(TResultModel& Results);  // travel and speed edits (close and open only)
void ShowSyncValues(TResultModel& Results);     // EdtAx, EdtBx, EdtCx, Edt3x
