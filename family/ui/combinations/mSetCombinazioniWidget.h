#pragma once
// The combination table of a family calculation scenario: a spreadsheet with one column per
// combination of a mCombinazioniCarico ("C1", "C2", ...), a fixed block of 30 rows (description,
// kind, spectrum, seismic factor, checks, the soil factors as pairs and as single factors, the
// factors of the ultimate checks, the permanent actions) and one row per load condition of the
// set whose object still exists (row 30 + k maps to the index of that condition in the set;
// a condition that is gone gets no row but keeps its index).
//
// The table edits a copy of the value: setValue rebuilds everything, getValue reads every
// column back into the copy and returns it. The combination kind of the scenario
// (setTipoCombinazione, 1 for the EC scenarios) chooses the rows shown: the action/resistance
// pairs and the separate structural and geotechnical permanent factors for kind 1, the single
// soil factors and the single permanent factor otherwise.
//
// The description is UTF-8 both ways. Text that does not read as a number (a point is the
// only decimal separator) never becomes a factor: the combination keeps the value it had.
// The soil factors, the ultimate-check factors and the seismic factor cannot be made negative
// by typing (a negative number becomes "0"); the other factors take what is typed.
//
// GUI thread only.

#include <QSize>

#include "ferrowui_export.h"

#include "framework/gui/widgets/iSpreadWidget.h"
#include "family/model/mCombinazioniCarico.h"

#include <osg/observer_ptr>

#include <map>
#include <set>
#include <vector>

class comboSpettroDelegate;
class mListaVerificheDelegate;
class mTipoCombinazioneDelegate;

enum mTipoCombinazione : int { mTipoCombinazioneBase = 0, mTipoCombinazioneEC = 1 };

class FERROWUI_EXPORT mSetCombinazioniWidget : public iSpreadWidget {
    Q_OBJECT

public:
    // The fixed rows.
    enum Row : int {
        RowDescrizione = 0,
        RowTipo = 1,
        RowSpettro = 2,
        RowFattoreSisma = 3,
        RowVerifiche = 4,
        RowSezioneGeotecnica = 5,
        RowIntestazioneGeo = 6,
        RowPrimaCoppiaGeo = 7,
        RowPrimoCoeffGeo = 11,
        RowSezioneVerifiche = 15,
        RowPrimoCoeffVerifica = 16,
        RowSezioneAzioni = 25,
        RowIntestazioneAzioni = 26,
        RowPermanenti = 27,
        RowStrutturaliPermanenti = 28,
        RowGeotecnichePermanenti = 29,
        RowPrimaCondizione = 30
    };

    // The least size of the table (it scrolls to show the rest).
    static constexpr QSize SmallestSize{480, 240};

    explicit mSetCombinazioniWidget(QWidget* parent = nullptr);
    ~mSetCombinazioniWidget() override;

    void setValue(const mCombinazioniCarico& value);
    mCombinazioniCarico getValue();
    void setTipoCombinazione(mTipoCombinazione kind);
    mTipoCombinazione getTipoCombinazione() const { return m_tipoCombinazione; }
    // Removes column `column` and its combination.
    void delComb(int column);
    // The load conditions of the selected condition rows (first selected range), in row order.
    std::vector<osg::observer_ptr<mLoadConditionGroup>> getSelectedConditions() const;
    // Table row (30 and above) -> index of the condition in the value's list.
    const std::map<int, int>& getConditionRows() const { return m_conditionRows; }

    // The rows whose numbers cannot be made negative.
    static const std::set<int>& nonNegativeRows();

public Q_SLOTS:
    void itemChanged(QTableWidgetItem* item);

protected:
    void buildCombColumn(int column, const mCombinazione& combinazione);
    void buildBlankRows();
    void buildHorizontalHeaders();
    void addUserPartialCoefRows(int firstRow);
    void setSectionHeaderItem(const QString& text, int row);
    void setECDataHidden(bool hide);
    void updateCombState(int column, bool seismic);
    QTableWidgetItem* textTableItem(const QString& text) const;
    QTableWidgetItem* doubleTableItem(double value) const;
    QTableWidgetItem* comboSpettroTableItem(std::int32_t spectrumId) const;

private:
    void setVerticalLabels();
    void setCoeffWidget(int row, int column, const mCoeffCondizione& value, bool fixed);
    void setPairWidget(int row, int column, const mCoeffAzioneResistenza& pair);
    double readDouble(int row, int column, double previous) const;
    mCoeffAzioneResistenza readPair(int row, int column, const mCoeffAzioneResistenza& previous) const;
    mCoeffCondizione readCoeff(int row, int column, const mCoeffCondizione& previous) const;

    mCombinazioniCarico m_value;
    std::map<int, int> m_conditionRows;
    mTipoCombinazione m_tipoCombinazione = mTipoCombinazioneBase;
    mTipoCombinazioneDelegate* m_tipoDelegate = nullptr;
    comboSpettroDelegate* m_spettroDelegate = nullptr;
    mListaVerificheDelegate* m_verificheDelegate = nullptr;
};
