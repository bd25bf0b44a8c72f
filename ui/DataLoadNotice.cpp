/*
 * On start, hides its node when there is no config or no load problem, and otherwise displays the
 * problem's text.
 */
#include "ui/DataLoadNotice.h"

#include "data/GlobalConfig.h"
#include "platform/core/Node.h"
#include "platform/ui/Text.h"

CK_METHODS(DataLoadNotice)

void DataLoadNotice::Start() {
    const GlobalConfig* config = GlobalConfig::Instance();
    if (!config || config->LoadProblem().empty()) {
        node().SetActive(false);
        return;
    }
    if (Text* detail = m_txtDetail.get())
        detail->SetText(config->LoadProblem());
}
