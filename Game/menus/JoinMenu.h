#pragma once

#include "menus/AddressField.h"
#include "menus/MenuScreen.h"

#include <memory>
#include <string>

namespace tessel::gui
{
class Button;
class Label;
} // namespace tessel::gui

namespace Grimvale
{
// Where a player types the host's address ("192.168.1.20" or "192.168.1.20:7777") and joins.
// The keyboard types letters, digits, '.', ':' and '-', Backspace deletes, the arrows move the
// cursor and turn the character under it as the d-pad does; a pad spells the address with the
// d-pad (up and down turn the character, left and right move). Enter or A joins and opens the
// lobby; Escape, B or BACK go back to the online menu. The field starts with the last address
// joined in this run, or 127.0.0.1 (this machine). A join that fails at once, or a host that cannot be
// reached or says no, brings the player back here with the reason.
class JoinMenu : public MenuScreen
{
public:
    static const char* const FIRST_ADDRESS;

    bool init(const std::string& reason);

    const AddressField& getField() const { return field; }
    // Why the last join failed; empty when none did.
    std::string getReason() const;
    const std::shared_ptr<tessel::gui::Label>& getFieldLabel() const { return fieldLabel; }
    const std::shared_ptr<tessel::gui::Button>& getJoinButton() const { return joinButton; }
    const std::shared_ptr<tessel::gui::Button>& getBackButton() const { return backButton; }
    const char* getSceneName() const override { return "JoinMenu"; }
    // The address, the cursor and the reason shown.
    void writeMenuReport(tessel::ReportWriter& writer) const override;

    // `reason`: why the last join failed, shown under the field.
    static std::shared_ptr<JoinMenu> create(const std::string& reason = {});

private:
    void handleKey(const std::shared_ptr<tessel::KeyboardEvent>& event) override;
    void handleGamepad(const std::shared_ptr<tessel::GamepadEvent>& event) override;
    void activate(const std::shared_ptr<tessel::gui::Button>& button) override;
    void goBack() override;
    void join();
    void showField();
    void showReason(const std::string& reason);

    AddressField field;
    std::shared_ptr<tessel::gui::Label> fieldLabel;
    std::shared_ptr<tessel::gui::Label> reasonLabel;
    std::shared_ptr<tessel::gui::Button> joinButton;
    std::shared_ptr<tessel::gui::Button> backButton;
};
} // namespace Grimvale
