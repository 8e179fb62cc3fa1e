#ifndef KCMESSAGEBOXES_H
#define KCMESSAGEBOXES_H

#include "core/kimodalboxes.h"

// Start-up's boxes as Qt message boxes. GUI thread only.
class KcMessageBoxes : public KiModalBoxes
{
public:
    void critical(const QString &title, const QString &text) override;
};

#endif // KCMESSAGEBOXES_H
