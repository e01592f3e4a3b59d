/*
 * Loads and saves the section Common of Ruv.ini: the port, its rate, two adjustments and every
 * RecordFields entry of gTestParam. Loading falls back to defaults key by key. Saving rereads the
 * file so other sections and keys survive, then replaces it atomically. A session port replaces
 * the file's port in gCommPort, while FilePort remembers the file's value so it can be written
 * back unchanged.
 */
#include "Settings.h"

#include <cerrno>
#include <charconv>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "ProgramFolder.h"
#include "RecordFields.h"
#include "UDataCenter.h"

namespace {

constexpr const char* kSection = "Common";

std::int32_t ReadInteger(const TIniFile& ini, const char* key, std::int32_t fallback)
{
    std::string text;
    // A missing key gives the fallback.
    if (!ini.ReadString(kSection, key, text)) return fallback;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars rejects a leading '+', so it is skipped: "+15" reads as 15.
    if (first != last && *first == '+') ++first;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    // "15 " or "1.5" fall back because end stops short of last, and an empty text or a lone "+"
    // falls back through first == last.
    return ec == std::errc{} && end == last && first != last ? value : fallback;
}

void WriteInteger(TIniFile& ini, const char* key, std::int32_t value)
{
    ini.WriteString(kSection, key, std::to_string(value));
}

std::string& SessionPort()
{
    static std::string port;
    return port;
}

std::string& FilePort()  // the port Ruv.ini names, while a session port stands in for it
{
    static std::string port;
    return port;
}

}  // namespace

std::string SettingsFilePath() { return ProgramFolder() + "Ruv.ini"; }

void LoadSettings()
{
    std::string text;
    // A missing or unreadable file acts as an empty one, so every value takes its default.
    const TIniFile ini(ReadWholeFile(SettingsFilePath(), text) ? text : std::string{});

    gCommPort = ini.ReadString(kSection, "Comm", "COM3");
    FilePort() = gCommPort;
    if (!SessionPort().empty()) gCommPort = SessionPort();
    gCommRate = ReadInteger(ini, "CommRate", 57600);
    giLRAdjust = ReadInteger(ini, "giLRAdjust", 15);
    giTopAdjust = ReadInteger(ini, "giTopAdjust", 0);

    for (const TRecordField& field : RecordFields()) {
        if (field.kind == TFieldKind::Text) {
            // The cut counts bytes, so a double-byte character at the edge may be split.
            gTestParam.*field.text = ini.ReadString(kSection, field.name, "").substr(0, field.capacity);
        } else {
            const std::int32_t value =
                field.inSettings ? ReadInteger(ini, field.name, field.defaultValue) : field.defaultValue;
            SetFieldNumber(gTestParam, field, value);
        }
    }
}

bool SaveSettings()
{
    const std::string file = SettingsFilePath();
    std::string text;
    // A file that exists but cannot be read would lose its other sections: leave it alone.
    if (!ReadWholeFile(file, text) && errno != ENOENT) return false;

    TIniFile ini(text);
    // If another port was chosen meanwhile, gCommPort no longer equals the session port and that
    // new port is saved.
    const bool sessionPortInUse = !SessionPort().empty() && gCommPort == SessionPort();
    ini.WriteString(kSection, "Comm", sessionPortInUse ? FilePort() : gCommPort);
    WriteInteger(ini, "CommRate", gCommRate);
    WriteInteger(ini, "giLRAdjust", giLRAdjust);
    WriteInteger(ini, "giTopAdjust", giTopAdjust);
    for (const TRecordField& field : RecordFields()) {
        if (!field.inSettings) continue;
        if (field.kind == TFieldKind::Text)
            ini.WriteString(kSection, field.name, gTestParam.*field.text);
        else
            WriteInteger(ini, field.name, FieldNumber(gTestParam, field));
    }
    return WriteFileAtomically(file, ini.Text());
}

void SetSessionPort(const std::string& port) { SessionPort() = port; }
