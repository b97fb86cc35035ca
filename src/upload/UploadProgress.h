#pragma once

// What an upload shows while it runs: the main window's progress panel, or nothing for scale-cli.
class UploadProgress
{
public:
    virtual ~UploadProgress() = default;

    virtual void setMaximum(int maximum) = 0;
    virtual void setFull() = 0;
    virtual void showPanel() = 0;
    virtual void hidePanel() = 0;
    virtual void advance() = 0;
    // Called for every weight: keeps the busy picture turning and the window painted.
    virtual void working() = 0;
};

class SilentProgress : public UploadProgress
{
public:
    void setMaximum(int) override {}
    void setFull() override {}
    void showPanel() override {}
    void hidePanel() override {}
    void advance() override {}
    void working() override {}
};
