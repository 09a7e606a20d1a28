// Institution relation tree: {"data": [root]}; a node has "name", "children" and either
// "color" or "itemStyle" ({"normal": {"color"}, "emphasis": {"color"}}), "symbolSize" optional.
function nodeColour(n) {
    var style = n.itemStyle;
    if (style && typeof style === 'object') {
        if (style.normal && typeof style.normal.color === 'string')
            return style.normal.color;
        if (typeof style.color === 'string')
            return style.color;
    }
    return typeof n.color === 'string' ? n.color : null;
}

function treeNode(n) {
    if (!n || typeof n !== 'object')
        return null;
    var node = { name: n.name === undefined || n.name === null ? '' : String(n.name) };
    if (typeof n.symbolSize === 'number')
        node.symbolSize = n.symbolSize;
    // The symbols are filled discs: the colour is the node's fill and its border.
    var colour = nodeColour(n);
    if (colour !== null) {
        node.itemStyle = { color: colour, borderColor: colour };
        node.emphasis = { itemStyle: { color: colour, borderColor: colour } };
    }
    if (Array.isArray(n.children)) {
        node.children = n.children.map(treeNode).filter(function (c) { return c !== null; });
    }
    return node;
}

function leafCount(node) {
    if (!node.children || node.children.length === 0)
        return 1;
    return node.children.reduce(function (sum, c) { return sum + leafCount(c); }, 0);
}

function renderForceChart(text, height) {
    var data = LumoChart.parse(text);
    if (!data)
        return;
    var roots = (Array.isArray(data.data) ? data.data : []).map(treeNode).filter(function (n) { return n !== null; });
    // Many leaves do not fit under one another: they are spread round the root instead.
    var radial = roots.length > 0 && leafCount(roots[0]) > 24;
    var series = {
        type: 'tree',
        data: roots,
        initialTreeDepth: -1,
        expandAndCollapse: true,
        roam: true,
        symbol: 'circle',
        symbolSize: 8,
        lineStyle: { color: '#ccc', width: 1.2 },
        animationDuration: 400,
        animationDurationUpdate: 400
    };
    if (radial) {
        series.layout = 'radial';
        series.top = '12%';
        series.bottom = '12%';
        series.label = { fontSize: 11 };
    } else {
        series.orient = 'LR';
        series.top = '4%';
        series.bottom = '4%';
        series.left = '22%';
        series.right = '30%';
        series.label = { position: 'left', verticalAlign: 'middle', align: 'right', fontSize: 12 };
        series.leaves = { label: { position: 'right', verticalAlign: 'middle', align: 'left' } };
    }
    // The tree stands in a scrolling column: Ctrl + wheel zooms it, the wheel alone scrolls.
    LumoChart.zoomWithCtrlOnly();
    // The tooltip names the node itself ("刘建华（理事长）"), not its path from the root joined
    // with dots as the library would; the name is written as text, never as markup.
    var tooltip = {
        trigger: 'item',
        triggerOn: 'mousemove',
        formatter: function (p) {
            return echarts.format.encodeHTML(p && p.name !== undefined && p.name !== null ? String(p.name) : '');
        }
    };
    LumoChart.draw({ tooltip: tooltip, series: [series] }, height);
}
