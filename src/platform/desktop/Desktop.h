#pragma once

class QUrl;

// The desktop's "open" request: hands an address to the default mail
// program or browser. Its result is not looked at.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual void open(const QUrl& address) = 0;
};

class QtDesktop final : public Desktop {
public:
    void open(const QUrl& address) override;
};
