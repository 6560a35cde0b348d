#pragma once
// End-to-end fixture: an in-process simulator, the real Ostrel library and the link,
// scripted UI services, and a pass-through access that counts the device calls.
#include "link/Multiusb.h"
#include "link/UsbAccess.h"
#include "link/protocol/DeviceState.h"
#include "platform/deviceio/DriverProtocol.h"
#include "platform/ui/ScriptedUi.h"
#include "simulator/InProcessSimulator.h"
#include "tests/support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace linktest {

// Forwards every call to the real access; counts them, keeps the order of the opens,
// cancels and closes, and can refuse writes or stand in for the system's message texts.
class AccesCompte : public loggerlink::UsbAccess {
public:
    platform::Handle USB_OpenDevice(int32_t id) override
    {
        ++ouvertures;
        const platform::Handle h = reel_.USB_OpenDevice(id);
        note("open", h);
        return h;
    }
    bool WriteFile(platform::Handle h, const void* data, uint32_t size, uint32_t* written) override
    {
        ecrituresSur.push_back(h);
        if (refuseEcritures) {
            platform::SetLastError(platform::ERROR_GEN_FAILURE);
            return false;
        }
        return reel_.WriteFile(h, data, size, written);
    }
    bool ReadFile(platform::Handle h, void* buffer, uint32_t size, uint32_t* read) override
    {
        ++lectures;
        return reel_.ReadFile(h, buffer, size, read);
    }
    bool CancelIo(platform::Handle h) override
    {
        annulations.push_back(h);
        note("cancel", h);
        return reel_.CancelIo(h);
    }
    bool CloseHandle(platform::Handle h) override
    {
        fermetures.push_back(h);
        note("close", h);
        return reel_.CloseHandle(h);
    }
    uint32_t GetLastError() override { return reel_.GetLastError(); }
    std::string FormatMessageA(uint32_t code) override
    {
        const auto it = textes.find(code);
        return it != textes.end() ? it->second : reel_.FormatMessageA(code);
    }

    int ouvertures = 0;
    int lectures = 0;
    std::vector<platform::Handle> ecrituresSur;
    std::vector<platform::Handle> annulations;
    std::vector<platform::Handle> fermetures;
    std::vector<std::string> journal; // "open 7", "cancel 8", "close 8", ...
    bool refuseEcritures = false;
    std::map<uint32_t, std::string> textes;

private:
    void note(const char* appel, platform::Handle h) { journal.push_back(appel + (" " + std::to_string(h))); }

    loggerlink::UsbAccess& reel_ = loggerlink::SystemAccess();
};

// Silent loggers must not cost the default 2 s per read.
class DelaiLectureCourt : public testsupport::ScopedEnv {
public:
    DelaiLectureCourt() : ScopedEnv(driver::kReadTimeoutVariable, "150") {}
};

inline constexpr uint32_t kId = 0x1A2B;

// A logger line of the simulator's exchange log: "W 00001A2B 09 00 ...".
inline std::string Ligne(char sens, const std::vector<uint8_t>& octets, uint32_t id = kId)
{
    char tete[16];
    std::snprintf(tete, sizeof tete, "%c %08X", sens, id);
    std::string ligne = tete;
    if (octets.empty())
        return ligne + " -";
    for (uint8_t o : octets) {
        char h[4];
        std::snprintf(h, sizeof h, " %02X", o);
        ligne += h;
    }
    return ligne;
}

// The frames written to the logger, in order.
inline std::vector<std::string> Ecritures(const std::vector<std::string>& journal)
{
    std::vector<std::string> w;
    for (const auto& l : journal)
        if (!l.empty() && l[0] == 'W')
            w.push_back(l);
    return w;
}

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::LoggerConfig c;
        c.uniqueId = kId;
        c.deviceType = 1;
        c.versionHigh = 20;
        c.versionLow = 98;
        configure(c);
        simulateur.addLogger(c);
        etat.UsbID = static_cast<int32_t>(kId);
    }

    // Tests adjust the logger before it is added.
    virtual void configure(sim::LoggerConfig&) {}

    void faute(sim::FaultKind genre, std::optional<uint8_t> commande, uint32_t valeur = 0, int fois = -1)
    {
        sim::FaultRule r;
        r.kind = genre;
        r.command = commande;
        r.value = valeur;
        r.times = fois;
        simulateur.addFault(kId, r);
    }

    DelaiLectureCourt delai;
    sim::InProcessSimulator simulateur;
    ui::ScriptedUi ui;
    loggerlink::DeviceState etat;
    AccesCompte acces;
    loggerlink::Multiusb usb{etat, ui::PlainMessage, acces};
};

} // namespace linktest
