#pragma once
// Unit Clipbrd: the system clipboard (text) over QClipboard.

#include "platform/rtl/Object.h"

class TClipboard : public TObject
{
    Q_GADGET PM_OBJECT
public:
    // The clipboard's text; empty when it holds none. Outside input: callers
    // treat it as untrusted text.
    QString AsText() const;
    void SetAsText(const QString& Value);
    bool HasText() const;
    void Clear();
};

// The process's clipboard object.
TClipboard* Clipboard();
