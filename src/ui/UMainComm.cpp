// The main window's serial port: configured from the settings, opened at start (and again whenever
// the port settings change), its chunks handed to the receive state machine.
#include <QApplication>

#include "UMain.h"
#include "UStatusPanel.h"
#include "core/UDataCenter.h"
#include "link/CommSettings.h"
#include "link/ReceiveStateMachine.h"
#include "link/SerialComm.h"
#include "platform/Messages.h"

void TFrmMain::CreateComm()
{
    Comm1 = std::make_unique<TComm>();
    SetComm1FormValues(*Comm1);
    Comm1->OnReceiveData = [this](TComm&, const std::uint8_t* buffer, std::uint16_t length) {
        Comm1ReceiveData(buffer, length);
    };
    // A line that went down (an adapter pulled) is no link: say so and stop offering tests.
    Comm1->OnRequestHangup = [this](TComm&) {
        Comm1->StopComm();
        FStatusPanel->SetText(QString::fromUtf8(kNotLinkedText));
        EnableTestActions();
    };
}

void TFrmMain::ConfigureComm() { SetCommFromSettings(*Comm1); }

bool TFrmMain::OpenComm()
{
    Comm1->StopComm();
    ConfigureComm();
    try {
        Comm1->StartComm();
    } catch (const ECommsError&) {
        FStatusPanel->SetText(QString::fromUtf8(kNotLinkedText));
        EnableTestActions();
        ShowMessage("打开串口失败！\r\r请查看串口设置是否正确！", QApplication::applicationName().toStdString(),
                    TMsgIcon::Error);
        return false;
    }
    FStatusPanel->SetText(QString::fromUtf8(kLinkedText));
    EnableTestActions();
    return true;
}

bool TFrmMain::PortOpen() const { return Comm1 && Comm1->IsOpen(); }

TComm& TFrmMain::Comm() { return *Comm1; }

void TFrmMain::Comm1ReceiveData(const std::uint8_t* buffer, std::uint16_t length) { FileReceivedChunk(buffer, length); }
