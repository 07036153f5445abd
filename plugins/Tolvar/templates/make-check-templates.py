# Writes the sixteen templates of the geotechnical, hydraulic and global-stability check sections
# of the report into the folder given (plugins/Tolvar/templates/it): the accepted RTF subset,
# text in UTF-8 here, non-ASCII written as \'hh (cp1252) or \uN?, _{x} and ^{x} as \sub and
# \super. Edit the texts here and run it again; the template lint (tolvar_report_tests) checks
# the result. A table's title is the paragraph right in front of it: a table the report leaves
# out for want of rows goes with its title and the empty line below it.
import os, sys
OUT = sys.argv[1]

def esc(s):
    out = []
    for ch in s:
        o = ord(ch)
        if ch in '\\{}':
            out.append('\\' + ch)
        elif o < 128:
            out.append(ch)
        else:
            try:
                b = ch.encode('cp1252')
                if len(b) == 1:
                    out.append("\\'%02x" % b[0]); continue
            except UnicodeEncodeError:
                pass
            out.append('\\u%d?' % (o if o < 32768 else o - 65536))
    return ''.join(out)

def rich(s):
    # _{x} subscript, ^{x} superscript, the rest escaped.
    res = ''; i = 0
    while i < len(s):
        if s[i] in '_^' and i + 1 < len(s) and s[i+1] == '{':
            j = s.index('}', i)
            res += '{\\%s %s}' % ('sub' if s[i] == '_' else 'super', esc(s[i+2:j])); i = j + 1
        else:
            res += esc(s[i]); i += 1
    return res

HEAD = ('{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}'
        '{\\f1\\fswiss\\fcharset0 Arial;}}\n{\\colortbl;\\red0\\green0\\blue0;\\red217\\green217\\blue217;}\n')

def h1(t): return '\\pard\\plain\\sb240\\sa120\\f1\\fs26\\b %s\\par\n' % rich(t)
def h2(t): return '\\pard\\plain\\sb240\\sa120\\f1\\fs22\\b %s\\par\n' % rich(t)
def p(t, size=22): return '\\pard\\plain\\sa120\\qj\\f0\\fs%d %s\\par\n' % (size, rich(t))
def formula(t): return '\\pard\\plain\\sa120\\qc\\f0\\fs22 %s\\par\n' % rich(t)
def marker(m): return '\\pard\\plain\\f0\\fs22 %s\\par\n' % m
def blank(): return '\\pard\\plain\\f0\\fs22\\par\n'

def table(titles, markername, width=9340, size=16, weights=None):
    n = len(titles)
    # The first column (the combination's name) wider in wide tables; a table whose headings
    # hold a word too long for an even share gives its own weights, so that no word breaks.
    if weights is None:
        weights = [1.6 if i == 0 and n >= 7 else 1.0 for i in range(n)]
    xs = [round(width * sum(weights[:i + 1]) / sum(weights)) for i in range(n)]
    bord = '\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10'
    r = '\\trowd\\trgaph70\\trleft0' + ''.join(bord + '\\clcbpat2\\cellx%d' % x for x in xs) + '\n'
    cells = []
    for t in titles:
        name, unit = (t.split('|') + [''])[:2]
        c = '{\\b %s}' % rich(name)
        if unit:
            c += '\\line ' + rich(unit)
        cells.append('\\pard\\intbl\\qc\\plain\\f0\\fs%d %s\\cell' % (size, c))
    r += ''.join(cells) + '\\row\n'
    r += '\\trowd\\trgaph70\\trleft0' + ''.join(bord + '\\cellx%d' % x for x in xs) + '\n'
    r += ''.join('\\pard\\intbl\\qc\\plain\\f0\\fs%d %s\\cell' % (size, markername if i == 0 else '') for i in range(n))
    r += '\\row\n' + blank()
    return r

def write(name, body):
    with open(os.path.join(OUT, name), 'w', encoding='ascii', newline='\n') as f:
        f.write(HEAD + body + '}\n')

VERDICT = ('Esito: \u00abSodd.\u00bb quando il fattore di sicurezza FS vale almeno 1.00, \u00abNon sodd.\u00bb '
           '(casella in rosso) quando \u00e8 minore di 1.00; il confronto usa il valore non arrotondato.')

# ---- pile bearing capacity
write('VerGeoCaricoLimitePali.rtf',
      h1('Verifica a carico limite verticale dei pali') +
      marker('TeoriaCaricoLimitePali') + marker('ResistenzaAssialePali') +
      p('Falda (profondit\u00e0 dall\'origine della stratigrafia): datifalda') +
      p('Per ogni combinazione che attiva la verifica: tensione verticale efficace alla punta, '
        'fattori di capacit\u00e0 portante, resistenze caratteristiche di base e laterale, azione '
        'assiale di progetto e resistenza di progetto del palo.') +
      table(['Combinazione', '\u03c3\'_{v} punta|[daN/cm\u00b2]', 'N_{c}|[-]', 'N_{q}|[-]',
             'Q_{b} base|[daN]', 'Q_{s} laterale|[daN]', 'F_{d}|[daN]', 'R_{d}|[daN]', 'FS|[-]', 'Esito'],
            'tabresults') +
      p('FS = |R_{d} / F_{d}|. ' + VERDICT, 18))

write('TeoriaCaricoLimitePali.rtf',
      h2('Capacit\u00e0 portante verticale del palo') +
      p('La lunghezza di infissione \u00e8 la lunghezza dei pali meno la profondit\u00e0 di scavo; '
        'gli strati considerati vanno dal fondo scavo fino al primo strato che si estende sotto la punta. '
        'Il carico sul palo \u00e8 la reazione assiale del nodo pi\u00f9 profondo del modello a elementi finiti, '
        'cambiata di segno; il peso proprio del palo (peso dell\'unit\u00e0 di volume per area della sezione per lunghezza) '
        'si somma una sola volta, e solo quando l\'azione strutturale della combinazione non \u00e8 attiva.') +
      p('Resistenza di base:') +
      formula('Q_{b} = (c N_{c} + \u03c3\'_{v,punta} N_{q}) A') +
      p('con A area della sezione (per una sezione rettangolare si usa il diametro equivalente scelto nel criterio). '
        'I fattori N_{q} e N_{c} dipendono dall\'angolo di attrito dello strato della punta e dal diametro: '
        'una legge esponenziale sotto 600 mm di diametro equivalente, una polinomiale da 600 mm in su, '
        'lineare sotto 20\u00b0.') +
      p('Resistenza laterale: in uno strato coesivo (\u03c6 nullo) Q_{s} = P \u0394z \u03b1 c_{u}; in uno strato '
        'ad attrito si integra livello per livello P K tan\u03c6 \u03c3\'_{v}, con P perimetro della sezione, '
        '\u0394z spessore dello strato nel tratto infisso, \u03b1 fattore di adesione e K coefficiente di spinta '
        'legato alla tecnologia del palo (battuto, trivellato, elica continua). La correzione dell\'angolo di attrito per i pali battuti, se scelta '
        'nel criterio, sostituisce \u03c6 con (\u03c6 + 40\u00b0)/2 per i pali battuti in sabbia.'))

write('ResistenzaAssialePaliNTC.rtf',
      h2('Resistenza di progetto a carico assiale') +
      p('La resistenza di progetto si ottiene dalle resistenze caratteristiche dividendo per il fattore di '
        'correlazione \u03be e per i coefficienti parziali delle resistenze della combinazione:') +
      formula('R_{d} = Q_{s} / (\u03b3_{s} \u03be) + Q_{b} / (\u03b3_{b} \u03be)') +
      p('\u03be vale \u03be_{3} con i valori medi dei parametri del terreno e \u03be_{4} con i valori minimi '
        '(dal criterio di verifica, secondo il numero di verticali esplorate). I coefficienti parziali sono quelli '
        'dei gruppi 2 (\u03b3_{b}, resistenza di base), 3 (\u03b3_{s}, resistenza laterale a compressione) e '
        '4 (\u03b3_{st}, resistenza laterale a trazione, usato al posto di \u03b3_{s} quando F_{d} < 0) della combinazione; '
        'un gruppo assente vale 1.0.'))

# ---- geotechnical anchors
write('VerificheGeoAncoraggi.rtf',
      h1('Verifica geotecnica dei tiranti (sfilamento del bulbo)') +
      marker('Teoria_Ancoraggi') +
      h2('Dati dei tiranti') +
      table(['N.', 'Diametro bulbo|[m]', 'Distanza dalla testa|[m]', 'Inclinazione|[\u00b0]',
             'Lunghezza libera|[m]', 'Lunghezza bulbo|[m]', 'Numero di tiranti', 'Pretensione|[Kg]'],
            'tabancoraggi') +
      h2('Risultati della verifica a sfilamento') +
      table(['N.', 'Combinazione', 'F_{d}|[daN]', 'R_{d} sfilamento|[daN]', 'FS|[-]', 'Esito'], 'tabresults') +
      p('N.: numero del tirante nella paratia. F_{d}: azione di progetto (pretensione pi\u00f9 forza del tirante '
        'nel modello); R_{d}: resistenza di progetto allo sfilamento; FS = |R_{d} / F_{d}|. ' + VERDICT, 18))

write('Teoria_Ancoraggi.rtf',
      h2('Resistenza allo sfilamento del bulbo') +
      p('Il bulbo parte dalla testa del tirante lungo la sua inclinazione e viene suddiviso nei tratti '
        'che attraversano i singoli strati; ogni tratto prende il terreno dello strato che ne contiene il punto medio, '
        'con i coefficienti parziali della combinazione sul lato delle resistenze (oppure adesione e attrito '
        'propri del tirante, se cos\u00ec indicato). La tensione verticale efficace nel punto medio \u00e8 il peso degli '
        'strati sovrastanti, con il peso immerso sotto il livello della falda a monte.') +
      formula('R_{d} = \u03a3 (tan\u03b4 K \u03c3\'_{v} + a) A_{l} \u03b1_{d} / (\u03be \u03b3_{R})') +
      p('con \u03b4 angolo di attrito all\'interfaccia, K coefficiente di spinta del terreno sul bulbo '
        '(a riposo, attivo o la loro media), a adesione, A_{l} area laterale del tratto (lunghezza per '
        '\u03c0 per diametro del bulbo), \u03b1_{d} fattore di aumento del diametro per la tecnica di iniezione. '
        '\u03be \u00e8 \u03be_{a3} con i valori medi e \u03be_{a4} con i valori minimi; \u03b3_{R} \u00e8 il coefficiente '
        'parziale del gruppo 5 della combinazione (1.0 se assente).') +
      p('La resistenza strutturale del tirante \u00e8 R_{d} = \u03c0 d^{2}/4 f_{yd}, con d diametro del cavo e f_{yd} tensione di snervamento caratteristica del cavo divisa per \u03b3_{s}; '
        'l\'azione di progetto F_{d} \u00e8 la pretensione pi\u00f9 la forza del tirante calcolata dal modello.'))

# ---- structural anchors
write('VerificheStrAncoraggi.rtf',
      h1('Verifica strutturale dei tiranti') +
      h2('Dati dei tiranti') +
      table(['N.', 'Diametro cavo|[mm]', 'Distanza dalla testa|[m]', 'Inclinazione|[\u00b0]',
             'Numero di tiranti', 'Pretensione|[Kg]'], 'tabancoraggi') +
      h2('Risultati della verifica di resistenza del cavo') +
      table(['N.', 'Combinazione', 'F_{d}|[daN]', 'R_{d} cavo|[daN]', 'FS|[-]', 'Esito'], 'tabresults') +
      p('R_{d} = \u03c0 d^{2}/4 f_{yd} (f_{yd}: tensione di snervamento del cavo divisa per \u03b3_{s}); FS = |R_{d} / F_{d}|. ' + VERDICT, 18))

# ---- rigid-body motion
write('VerificheAttoMotoRigido.rtf',
      h1('Verifica ad atto di moto rigido') +
      marker('Teoria_MotoRigido') +
      table(['Combinazione', 'Profondit\u00e0 polo|[m]', 'H spingente verso valle|[daN]', 'H resistente verso monte|[daN]',
             'M ribaltante attorno al polo|[daN\u00b7m]', 'M stabilizzante attorno al polo|[daN\u00b7m]', 'FS traslazione|[-]',
             'FS rotazione|[-]', 'Esito'], 'tabresults', weights=[1.5, 1, 1.1, 1.1, 1.2, 1.4, 1, 1, 0.9]) +
      p('Profondit\u00e0 polo: profondit\u00e0 dalla testa della paratia del punto attorno al quale si calcolano i momenti. '
        'Forze e momenti sono riportati in valore assoluto: la forza spingente \u00e8 diretta verso lo scavo (valle), '
        'quella resistente verso il terreno a monte; una forza spingente che risulti diretta verso monte \u00e8 segnata '
        'con \u00ab*\u00bb. L\'esito \u00e8 dato dal minore dei due fattori. ' + VERDICT, 18))

write('Teoria_AttoMotoRigido.rtf',
      h2('Moto rigido della paratia') +
      p('Per ogni combinazione la paratia \u00e8 considerata un corpo rigido che pu\u00f2 traslare o ruotare '
        'attorno a un polo. Il polo \u00e8 il livello dei tiranti quando sono tutti allo stesso livello (con tiranti '
        'a pi\u00f9 livelli la verifica non si esegue); senza tiranti \u00e8 il livello in cui la reazione delle molle '
        'del terreno, percorsa dall\'alto, cambia segno (per interpolazione lineare), altrimenti il nodo '
        'di molla pi\u00f9 profondo.') +
      p('Le azioni spingenti sono i carichi applicati alla paratia, tra cui le pressioni del terreno a monte, '
        'dell\'acqua e dei sovraccarichi dalla testa al piede, e le reazioni delle molle che spingono la paratia verso lo scavo; '
        'le resistenti sono le reazioni limite del terreno e la resistenza strutturale dei tiranti che '
        'trattengono la paratia.') +
      formula('FS_{T} = |H_{res} / H_{spin}|        FS_{R} = |M_{stab} / M_{rib}|') +
      p('con FS_{T} fattore di sicurezza alla traslazione, FS_{R} alla rotazione e i momenti calcolati attorno al polo. La verifica \u00e8 soddisfatta quando il minore dei due fattori '
        'vale almeno 1.'))

# ---- piping
write('verificasifonamento.rtf',
      h1('Sifonamento del fondo scavo: verifica idraulica (HYD)') +
      marker('teoria_sifonamento') +
      table(['Combinazione', 'i_{E}|[-]', 'i_{c}|[-]', '\u03b3_{R}|[-]', 'FS|[-]', 'Esito'], 'tabresults') +
      p('i_{E} = \u0394h / L: gradiente di efflusso; i_{c}: gradiente critico; \u03b3_{R}: coefficiente parziale; '
        'FS = (i_{c} / \u03b3_{R}) / i_{E}. ' + VERDICT, 18))

write('teoria_sifonamento.rtf',
      h2('Gradiente di efflusso al fondo scavo') +
      p('L\'acqua filtra sotto la paratia dal lato a monte verso lo scavo. Il percorso di filtrazione scende '
        'lungo il lato a monte fino alla punta e risale lungo il lato di valle; i tratti dei diversi strati sono '
        'in serie (legge di Darcy), con la permeabilit\u00e0 divisa per il coefficiente parziale della combinazione. '
        'Un tratto di permeabilit\u00e0 nulla assorbe la perdita di carico in proporzione alla sua lunghezza.') +
      formula('i_{E} = \u0394h / L        i_{c} = \u03b3\' / \u03b3_{w}        FS = (i_{c} / \u03b3_{R}) / i_{E}') +
      p('\u0394h \u00e8 il carico idraulico alla punta meno il livello di valle, L la lunghezza del percorso '
        'sul lato di valle (dalla punta al fondo scavo), \u03b3\' il peso immerso medio della colonna di terreno '
        'a valle, \u03b3_{w} il peso dell\'unit\u00e0 di volume dell\'acqua, \u03b3_{R} il coefficiente parziale del gruppo 6 '
        'della combinazione (1.0 se assente).'))

# ---- uplift
write('verificasollevamento.rtf',
      h1('Sollevamento del fondo scavo: verifica (UPL)') +
      marker('teoria_sollevamento') +
      table(['Combinazione', 'V_{dst}|[daN/m]', 'G_{stb}|[daN/m]', '\u03b3_{dst}|[-]', '\u03b3_{stb}|[-]',
             'FS|[-]', 'Esito'], 'tabresults') +
      p('V_{dst}: spinta dell\'acqua in eccesso sulla base del prisma; G_{stb}: peso immerso del prisma; '
        'valori per metro di paratia. FS = (\u03b3_{stb} G_{stb}) / (\u03b3_{dst} V_{dst}). ' + VERDICT, 18))

write('teoria_sollevamento.rtf',
      h2('Equilibrio del prisma di terreno a valle') +
      p('Si considera il prisma di terreno davanti alla paratia, di altezza D pari al tratto infisso sotto il fondo '
        'scavo e di larghezza D/2. Con lo stesso percorso di filtrazione del gradiente di efflusso, sulla base del prisma si esercita '
        'la spinta dell\'acqua in eccesso, contrastata dal peso immerso del prisma:') +
      formula('V_{dst} = i \u03b3_{w} D^{2} / 2        G_{stb} = \u03b3\' D^{2} / 2') +
      formula('FS = (\u03b3_{stb} G_{stb}) / (\u03b3_{dst} V_{dst})') +
      p('i \u00e8 il gradiente medio lungo il percorso a valle. I coefficienti \u03b3_{stb} (favorevole) e \u03b3_{dst} '
        '(sfavorevole) sono quelli dell\'azione delle permanenti geotecniche della combinazione (1.0 se assente).'))

# ---- global stability
write('VerificheStabGlobale.rtf',
      h1('Verifica di stabilit\u00e0 globale') +
      marker('Teoria_StabGlobale') + marker('Resistenza_stabilita_globale') +
      p('Metodo di calcolo: formulazione') +
      h2('Griglia dei centri (origine rispetto alla testa della paratia)') +
      table(['X origine|[m]', 'Y origine|[m]', 'Passo|[m]', 'N. passi in X', 'N. passi in Y'], 'tabcentersgrid') +
      marker('DatiStabGlobale') +
      h2('Cerchi critici') +
      table(['Combinazione', 'X centro|[m]', 'Y centro|[m]', 'R|[m]', 'M stabilizzante|[daN\u00b7m]',
             'M ribaltante|[daN\u00b7m]', 'FS|[-]', 'Esito'], 'tabresults') +
      p('X, Y: centro del cerchio critico rispetto alla testa della paratia; R: suo semidiametro; '
        'FS = |M_{stab} / M_{rib}|. ' + VERDICT, 18))

write('DatiStabGlobale.rtf',
      h2('Combinazione indicecombinazione: dati del cerchio critico') +
      p('Dati delle strisce del cerchio critico (valori alla base del primo concio di ogni striscia)', 20) +
      table(['N. striscia', 'X sinistra|[m]', 'X destra|[m]', 'Larghezza|[m]', 'Inclinazione base|[\u00b0]',
             '\u03c6|[\u00b0]', 'c|[daN/cm\u00b2]', 'u|[daN/cm\u00b2]'], 'tabstrisce') +
      p('Conci, combinazione indicecombinazione', 20) +
      table(['Concio', 'Sommerso', 'X baricentro|[m]', 'Y baricentro|[m]', 'Volume|[m\u00b3]',
             'F_{h} sismica|[daN]', 'W (1 - K_{v})|[daN]'], 'tabconci') +
      p('Carichi superficiali sulle strisce, combinazione indicecombinazione', 20) +
      table(['N. striscia', 'Uniformi 1|[daN]', 'Uniformi 2|[daN]', 'Nastriformi 1|[daN]', 'Nastriformi 2|[daN]',
             'Lineari 1|[daN]', 'Lineari 2|[daN]', 'Puntiformi 1|[daN]', 'Puntiformi 2|[daN]'], 'tabcarichi') +
      p('Concio \u00abn - j\u00bb: j-esimo concio della striscia n, dal basso. 1 e 2: risultanti dei due fattori '
        'di azione della combinazione.', 18) +
      marker('DatiStabGlobale'))

write('Teoria_StabGlobale.rtf',
      h2('Metodo dei conci per la stabilit\u00e0 globale') +
      p('Il terreno \u00e8 diviso in strisce verticali di larghezza non superiore a quella scelta nel calcolo, '
        'a loro volta divise in conci dai limiti degli strati e dal livello della falda. Per ogni centro della griglia si provano '
        'cerchi dal semidiametro minimo (il cerchio per la punta della paratia) crescendo del passo scelto; '
        'ogni cerchio interseca le strisce e ne ricava i conci, e il cerchio con il fattore di sicurezza minore \u00e8 il cerchio critico della combinazione.') +
      p('Per ogni concio, con \u03b1 inclinazione della base, l sua lunghezza, u pressione dell\'acqua alla base e s interasse dei pali:') +
      formula('Fellenius:  T = c l s + tan\u03c6 max(0, N),  N = ((1 - K_{v}) \u03a3W + Q) cos\u03b1 - \u03a3H sin\u03b1 - u l s') +
      formula('Bishop:  T = [c b s + tan\u03c6 max(0, (1 - K_{v}) \u03a3W + Q - u b s)] / m,  b = l cos\u03b1,  m = cos\u03b1 (1 + tan|\u03b1| tan\u03c6 / F)') +
      p('Nel metodo di Bishop F si itera partendo da 1 finch\u00e9 due passi differiscono al pi\u00f9 di 0.005. '
        'Sopra la falda si usa il peso dell\'unit\u00e0 di volume naturale, sotto quello saturo; la forza sismica '
        'orizzontale H = K_{h} W riduce la forza normale e fa ruotare il cerchio con il suo braccio. '
        'Il fattore di sicurezza \u00e8 FS = |M_{stab} / M_{rib}|.'))

write('Resistenza_stabilita_globale_NTC.rtf',
      h2('Coefficiente parziale della resistenza') +
      p('Il momento stabilizzante e il fattore di sicurezza di ogni cerchio sono divisi per il coefficiente '
        'parziale della resistenza del gruppo 1 della combinazione (stabilit\u00e0 globale), per esempio 1.1 '
        'secondo le norme tecniche; i coefficienti parziali sui parametri del terreno sono '
        'quelli della combinazione. La verifica \u00e8 soddisfatta quando FS vale almeno 1.'))
