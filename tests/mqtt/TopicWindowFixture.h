#pragma once

#include "configuration/ConfigurationFolder.h"
#include "mqtt/TFMQTT_Set_Topic.h"
#include "mqtt/TFTopicTemplate.h"
#include "shell/Configurations.h"
#include "support/WindowTestFixture.h"

#include <memory>

// The topic window and its template window on a new configuration, made as the main window
// makes them.
class TopicWindowFixture : public WindowTestFixture {
protected:
    void SetUp() override
    {
        WindowTestFixture::SetUp();
        ASSERT_TRUE(Configurations::createConfiguration(state, QStringLiteral("Line 4")).passed);
        window = std::make_unique<TFMQTT_Set_Topic>(state, nullptr);
        templateWindow = std::make_unique<TFTopicTemplate>(state, window.get());
        window->setTemplateWindow(templateWindow.get());
        window->setPlacementsReader(ConfigurationFolder::openPlacements(state));
    }

    std::unique_ptr<TFMQTT_Set_Topic> window;
    std::unique_ptr<TFTopicTemplate> templateWindow;
};
