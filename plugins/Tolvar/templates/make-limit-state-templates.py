# Writes the six templates of the limit-state part of the report into the folder given
# (plugins/Tolvar/templates/it): "VerificheULS.rtf" with the nine ultimate sections' markers in
# the order their writers run, "VerificheSLS.rtf" with the displacement section's marker, the
# two structural-check sections, the beam model and the displacement section. The accepted RTF
# subset, ASCII with \'hh (cp1252) escapes. Edit the texts here and run it again; the template
# lint (tolvar_report_tests) checks the result. A table's title is the paragraph right in front
# of it: a table the report leaves out for want of rows goes with it.
import os, sys
out = os.path.join(sys.argv[1], '')
HEAD = r"""{\rtf1\ansi\ansicpg1252\deff0\uc1
{\fonttbl{\f0\froman\fcharset0 Times New Roman;}{\f1\fswiss\fcharset0 Arial;}}
{\colortbl;\red0\green0\blue0;\red217\green217\blue217;}
"""
B = r"\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10"
def rowdef(widths, shaded):
    s = r"\trowd\trgaph70\trleft0"
    x = 0
    for w in widths:
        x += w
        s += B + (r"\clcbpat2" if shaded else "") + r"\cellx%d" % x
    return s + "\n"
def cells(texts):
    return "".join(r"\pard\intbl\qc\plain\f0\fs16 %s\cell" % t for t in texts) + r"\row" + "\n"
def table(widths, titles, marker):
    assert len(widths) == len(titles)
    return (rowdef(widths, True) + cells(titles) + rowdef(widths, False)
            + cells([marker] + [""] * (len(titles) - 1)) + "\\pard\\plain\\f0\\fs22\\par\n")
def h1(t): return r"\pard\plain\sb240\sa120\f1\fs26\b %s\par" % t + "\n"
def h2(t): return r"\pard\plain\sb240\sa120\f1\fs22\b %s\par" % t + "\n"
def p(t): return r"\pard\plain\sa120\qj\f0\fs22 %s\par" % t + "\n"
def note(t): return r"\pard\plain\sa120\qj\f0\fs18 %s\par" % t + "\n"
def line(t): return r"\pard\plain\f0\fs22 %s\par" % t + "\n"
def write(name, body):
    with open(out + name, 'w', encoding='ascii', newline='\n') as f:
        f.write(HEAD + body + "}\n")

dm = r"daN\'b7m"
bendW = [1200, 620, 900, 950, 900, 950, 1150, 1150, 620, 900]
bendT = [r"{\b Combinazione}", r"{\b z}\line [m]", r"{\b N{\sub Ed}}\line [daN]", r"{\b M{\sub Ed}}\line [%s]" % dm,
         r"{\b N{\sub Rd}}\line [daN]", r"{\b M{\sub Rd}}\line [%s]" % dm, r"{\b Ferri lato monte}",
         r"{\b Ferri lato valle}", r"{\b FS}\line [-]", r"{\b Esito}"]
shearW = [1200, 620, 1050, 1050, 1050, 1050, 1800, 620, 900]
shearT = [r"{\b Combinazione}", r"{\b z}\line [m]", r"{\b V{\sub d}}\line [daN]", r"{\b V{\sub Rds}}\line [daN]",
          r"{\b V{\sub Rdmax}}\line [daN]", r"{\b V{\sub Rd}}\line [daN]", r"{\b Armatura trasversale}",
          r"{\b FS}\line [-]", r"{\b Esito}"]
verdict = (r"Esito: \'abSodd.\'bb quando il fattore di sicurezza FS vale almeno 1.00, \'abNon sodd.\'bb (casella "
           r"in rosso) quando \'e8 minore di 1.00; il confronto usa il valore non arrotondato. Un fattore "
           r"oltre 10 \'e8 scritto \'ab> 10\'bb.")
def checks(position_note, stirrup_note):
    return (h2("Verifica a pressoflessione")
            + table(bendW, bendT, "tababstr")
            + note(r"N{\sub Ed} e M{\sub Ed}: sforzo normale e momento flettente di calcolo; M{\sub Rd}: momento resistente "
                   r"della sezione armata con lo stesso sforzo normale N{\sub Rd} = N{\sub Ed}; FS = M{\sub Rd} / M{\sub Ed}. "
                   r"Per le sezioni circolari la colonna dei ferri lato monte riporta tutti i ferri della sezione. "
                   + position_note)
            + h2("Verifica a taglio")
            + table(shearW, shearT, "tabshstr")
            + note(r"V{\sub d}: taglio di calcolo; V{\sub Rds}: resistenza dell'armatura trasversale; V{\sub Rdmax}: "
                   r"resistenza delle bielle compresse di calcestruzzo; V{\sub Rd}: resistenza a taglio della sezione; "
                   r"FS = V{\sub Rd} / V{\sub d}. " + stirrup_note + verdict))

write("VerificheSTR_Paratia.rtf",
      h1("Verifica strutturale della paratia")
      + p(r"Sezione dei pali: sez_str") + p(r"Copriferro di calcolo: copr_str cm")
      + checks(r"Sono riportate, per ogni combinazione di stato limite ultimo, la sezione di testa, una sezione circa "
               r"ogni quarto della profondit\'e0 di scavo fino al fondo scavo, una circa ogni quarto del tratto infisso e "
               r"la sezione di piede, e inoltre le sezioni del massimo momento flettente e del massimo taglio in valore "
               r"assoluto e quelle del minore fattore di sicurezza a flessione e a taglio; le stesse sezioni sono in "
               r"entrambe le tabelle. z \'e8 la distanza dalla testa della paratia; a una quota dove il taglio ha un salto "
               r"(un tirante, un vincolo) possono comparire due righe, appena sopra e appena sotto. \'abErrore no arm.\'bb "
               r"indica una sezione per la quale il progetto non ha trovato un'armatura.",
               r"L'armatura trasversale \'e8 scritta come 1\'d8d/p: una staffa (o una spirale) di diametro d in mm "
               r"ogni p cm; nelle sezioni rettangolari segue, dopo un'altra barra, il numero dei bracci (1\'d8d/p/n). Nei "
               r"pali circolari la resistenza a taglio conta due bracci per staffa. "))
write("VerificheSTR_TravePar.rtf",
      h1("Verifica strutturale della trave di coronamento")
      + line("Modello_trave")
      + p(r"Sezione della trave: sez_str") + p(r"Copriferro di calcolo: copr_str cm")
      + checks(r"La trave \'e8 verificata nella sezione di mezzeria, una per combinazione di stato limite ultimo.",
               r"L'armatura trasversale \'e8 scritta come 1\'d8d/p/n: staffe di diametro d in mm ogni p cm, con n bracci. "))
write("Modello_trave.rtf",
      h2("Modello di calcolo della trave di coronamento")
      + p(r"La trave di coronamento \'e8 schematizzata come una trave in semplice appoggio su una luce l pari a due "
          r"interassi dei pali. Su di essa gravano, per ogni combinazione, le forze dei tiranti e i carichi applicati "
          r"in testa alla paratia, ripartiti in un carico distribuito q e in una forza concentrata P in mezzeria. La "
          r"trave si inflette nel piano orizzontale: l'altezza utile della sezione \'e8 la sua larghezza, e i ferri "
          r"longitudinali stanno sulle facce verso il terreno e verso lo scavo.")
      + r"\pard\plain\sa120\qc\f0\fs22 M{\sub Ed} = q l{\super 2} / 8 + P l / 4        V{\sub d} = q l / 2 + P / 2\par" + "\n"
      + p(r"La sezione \'e8 progettata con l'armatura minima e massima e il passo dei ferri del criterio di verifica; "
          r"le verifiche che seguono usano l'armatura cos\'ec ottenuta."))
write("VerificheULS.rtf",
      r"\pard\plain\sb240\sa120\f1\fs28\b Verifiche degli stati limite ultimi\par" + "\n"
      + "".join(line(m) for m in ["VerAttoMotoRigido", "VerificheSTR_Paratia", "VerificheSTR_TravePar",
                                  "VerificheStabGlobale", "VerificheStrAncoraggi", "VerificheGeoAncoraggi",
                                  "VerGeoCaricoLimitePali", "VerSollevamento", "VerSifonamento"]))
write("VerificheSLS.rtf",
      r"\pard\plain\sb240\sa120\f1\fs28\b Verifiche degli stati limite di esercizio\par" + "\n"
      + line("VerificheSpostamenti"))
dispW = [2340, 1750, 1750, 1750, 1750]
dispT = [r"{\b Combinazione}", r"{\b Spostamento in testa}\line [mm]", r"{\b Spostamento a fondo scavo}\line [mm]",
         r"{\b FS}\line [-]", r"{\b Esito}"]
write("VerificheSpostamenti.rtf",
      h1("Verifica degli spostamenti")
      + p("Spostamento ammissibile della testa della paratia: headDispLim mm")
      + p("Spostamento ammissibile a quota fondo scavo: jtsDispLim mm")
      + table(dispW, dispT, "tabresults")
      + note(r"Gli spostamenti sono quelli orizzontali della paratia. FS \'e8 il minore dei due rapporti tra lo "
             r"spostamento ammissibile e quello calcolato, in testa e a fondo scavo. " + verdict))
