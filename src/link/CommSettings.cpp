/*
 * Two presets for the serial component: its stored values set once at creation, and the port, rate
 * and 8N1 framing taken from the settings before each opening.
 */
#include "CommSettings.h"

#include "SerialComm.h"
#include "core/UDataCenter.h"

void SetComm1FormValues(TComm& comm)
{
    comm.SetCommName("COM1");
    comm.SetBaudRate(9600);
    comm.SetDtrControl(TDtrControl::DtrDisable);
    comm.SetTxContinueOnXoff(false);
    comm.SetOutx_XonXoffFlow(false);
    comm.SetInx_XonXoffFlow(false);
    comm.SetRtsControl(TRtsControl::RtsDisable);
}

void SetCommFromSettings(TComm& comm)
{
    comm.SetCommName(gCommPort);
    // The rate goes through unchecked; when the port is opened, a rate outside the component's
    // speed table keeps the line's current speed.
    comm.SetBaudRate(static_cast<std::uint32_t>(gCommRate));
    comm.SetParity(TParity::None);
    comm.SetByteSize(TByteSize::_8);
    comm.SetStopBits(TStopBits::_1);
}
