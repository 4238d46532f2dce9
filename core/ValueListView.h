#pragma once

#include "core/List.h"
#include "core/PropValue.h"

#include <functional>

enum TPropChangeType {
    pctValue = 0,    // a typed value was committed
    pctListItem = 1, // an option was chosen
    pctButton = 2,
    pctDblClick = 3,
    pctDialog = 6,   // a colour or font dialog has closed
    pctDropDown = 8, // the drop-down list is about to open
};

enum TPropChangeResult {
    pcrAccept = 0,
    pcrReject = 1, // the list restores what it changed
    pcrRepaint = 4,
    pcrColorDialog = 6,
    pcrFontDialog = 7,
    pcrNewRows = 8, // left in the exchange area
    pcrAcceptRepaint = 9,
};

struct TPropChangeExchange {
    TTList<TPropValue>* NewRows = nullptr;
};

// What the core needs of a property list. The rows belong to the caller and must stay where they are.
class TValueListView {
public:
    // Buff is null unless the answer may be pcrNewRows.
    std::function<TPropChangeResult(TPropValue* Sender, int index, TPropChangeType type,
                                    TPropChangeExchange* Buff)>
        OnChangeProp;
    std::function<void(TPropValue* Sender, int index)> OnEnterIndex;

    virtual ~TValueListView() = default;

    virtual void SetItem(TTList<TPropValue>* list, bool repaint) = 0;
    // Raises BoundsError for an index that names no row.
    virtual TPropValue* GetItem(int index) = 0;
    // Shows what the caller has changed in the rows. Text that is being typed stays.
    virtual void Repaint() = 0;
};
