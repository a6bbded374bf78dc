#pragma once

// The String list of a control whose lines live in a StringListModel (a combo
// box's entries, a list box's lines). Every change goes through the control, which
// keeps its selection and edit text the way the class library promises.

#include "TStrings.h"

#include <functional>

class StringListModel;

class TModelStrings : public TStrings {
public:
    class Host {
    public:
        virtual ~Host() = default;
        // The model, made with the control's window; raises when there is none.
        virtual StringListModel* Model() = 0;
        // Runs a change of the lines; the selection stays when `keepSelection`,
        // otherwise nothing is selected afterwards.
        virtual void Change(const std::function<void()>& change, bool keepSelection) = 0;
        virtual void SetRedraw(bool redraw) = 0;
    };

    // `lenientRead`: reading outside the lines yields "" instead of an error.
    TModelStrings(String className, Host& host, bool lenientRead)
        : FClassName(std::move(className)), FHost(host), FLenientRead(lenientRead) {}

    String ClassName() const override { return FClassName; }
    int Count() const override;
    int Add(const String& s) override;
    void Clear() override;
    TLines AllLines() const override;
    void AddAll(const TLines& lines) override;
    void SetAll(const TLines& lines) override;

protected:
    String Get(int index) const override;
    void Put(int index, const String& s) override;
    void SetUpdateState(bool updating) override { FHost.SetRedraw(!updating); }

private:
    String FClassName;
    Host& FHost;
    bool FLenientRead;
};
