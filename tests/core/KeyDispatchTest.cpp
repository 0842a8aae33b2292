#include "core/KeyDispatch.h"

#include <gtest/gtest.h>
#include <optional>

namespace vorb {
namespace {

std::optional<KeyAction> actionOf(KeyCode key) {
    const KeyBinding* binding = findKeyBinding(key);
    if (binding == nullptr) return std::nullopt;
    return binding->action;
}

KeyCode ch(char c) {
    return KeyCode::character(static_cast<std::uint8_t>(c));
}

TEST(KeyDispatchTest, ExtendedKeysAndTheirLookAlikeCharactersShareACode) {
    struct Case {
        std::uint8_t scan;
        char lookAlike;
        KeyAction action;
    };
    const Case cases[] = {
        {scan::F7, 'A', KeyAction::saveAndExit}, {scan::F1, ';', KeyAction::informationPages},
        {scan::F2, '<', KeyAction::keyMarkers},  {scan::F9, 'C', KeyAction::cleanScreen},
        {scan::PgUp, 'I', KeyAction::raiseQ1},   {scan::PgDn, 'Q', KeyAction::lowerQ1},
        {scan::Ins, 'R', KeyAction::raiseQStep}, {scan::Del, 'S', KeyAction::lowerQStep},
        {scan::Right, 'M', KeyAction::raiseFx},  {scan::Left, 'K', KeyAction::lowerFx},
        {scan::Up, 'H', KeyAction::raiseFxStep}, {scan::Down, 'P', KeyAction::lowerFxStep},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(actionOf(KeyCode::extended(c.scan)), c.action) << int(c.scan);
        EXPECT_EQ(actionOf(ch(c.lookAlike)), c.action) << c.lookAlike;
    }
}

TEST(KeyDispatchTest, LettersDigitsAndSpaceMatchByWholeTextCaseSensitively) {
    const std::pair<char, KeyAction> cases[] = {
        {'f', KeyAction::promptFo}, {'o', KeyAction::promptFo},          {'x', KeyAction::promptFx},
        {'1', KeyAction::promptR1}, {'2', KeyAction::promptR2},          {'q', KeyAction::promptQ1},
        {'m', KeyAction::minQMode}, {' ', KeyAction::recalculateDesign},
    };
    for (const auto& [c, action] : cases)
        EXPECT_EQ(actionOf(ch(c)), action) << c;

    for (char c : {'a', 'i', 'k', 'p', 'r', 's', 'F', 'O', 'X', 'c', 'h', '3', '0', 'z'}) {
        EXPECT_EQ(actionOf(ch(c)), std::nullopt) << c;
    }
    // An extended key whose scan code is a letter's code is not that letter.
    EXPECT_EQ(actionOf(KeyCode::extended('f')), std::nullopt);
    EXPECT_EQ(actionOf(KeyCode::extended(scan::F3)), std::nullopt);
    EXPECT_EQ(actionOf(KeyCode::none()), std::nullopt);
}

TEST(KeyDispatchTest, WhatFollowsEachKind) {
    EXPECT_EQ(findKeyBinding(KeyCode::extended(scan::F7))->then, KeyThen::end);
    EXPECT_EQ(findKeyBinding(KeyCode::extended(scan::F1))->then, KeyThen::fullRedraw);
    EXPECT_EQ(findKeyBinding(KeyCode::extended(scan::F9))->then, KeyThen::fullRedraw);
    EXPECT_EQ(findKeyBinding(KeyCode::extended(scan::F2))->then, KeyThen::keyLoop);
    EXPECT_EQ(findKeyBinding(KeyCode::extended(scan::Up))->then, KeyThen::keyLoop);
    EXPECT_EQ(findKeyBinding(ch('x'))->then, KeyThen::fromTerminations);
    EXPECT_EQ(findKeyBinding(ch('m'))->then, KeyThen::fromMinimumQ);
    EXPECT_EQ(findKeyBinding(ch(' '))->then, KeyThen::fromDesign);
}

} // namespace
} // namespace vorb
